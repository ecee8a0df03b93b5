import QtQuick
import Pagora.Features
import QtQuick.Controls
import Pagora.Ui

// Search in the book: the search box, then the hits, one card per page.
Item {
    id: root
    objectName: "SearchTab"

    required property ReaderController controller
    required property bool wide
    readonly property ReaderSearch search: controller.search

    ReaderMenuModel {
        id: rows
        controller: root.controller
        kind: "search"
        plainColor: PgColors.white_greyN_color
        markColor: PgColors.primary
    }

    TabAppBar {
        id: header
        visible: root.wide
        height: root.wide ? 50 : 0
        title: "SearchTab"
    }

    SearchBox {
        id: box
        anchors.top: header.bottom
        anchors.topMargin: 10
        x: 2
        width: parent.width - 4
        controller: root.controller
    }

    AppLoading {
        anchors.top: box.bottom
        anchors.topMargin: 10
        anchors.horizontalCenter: parent.horizontalCenter
        size: 45
        visible: root.search.isSearching
    }

    Text {
        objectName: "searchEmpty"
        anchors.top: box.bottom
        width: parent.width
        height: 60
        visible: !root.search.isSearching && rows.count === 0 && root.search.searchText.length > 0
                 && root.search.requestedSearch
        text: "نتیجه ای یافت نشد"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.family: PgColors.fontFamily
        font.pixelSize: 13
        color: PgColors.white_black_color
    }

    ListView {
        objectName: "searchList"
        anchors.top: box.bottom
        anchors.topMargin: 5
        anchors.bottom: parent.bottom
        x: 5
        width: parent.width - 10
        visible: !root.search.isSearching && rows.count > 0
        clip: true
        spacing: 1
        model: rows
        delegate: MenuEntry {
            required property int index
            required property var entry
            required property string richText
            required property string pageText
            objectName: "searchEntry" + index
            richTitle: richText
            titleSize: 11
            titleLines: 3
            trailingText: pageText
            onClicked: root.controller.view.toolbar.searchResultChosen(entry)
        }
    }
}
