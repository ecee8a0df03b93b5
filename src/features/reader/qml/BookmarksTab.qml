import QtQuick
import Pagora.Features
import QtQuick.Controls
import Pagora.Ui

// The bookmarked pages; a row turns to its page.
Item {
    id: root
    objectName: "BookmarksTab"

    required property ReaderController controller
    required property bool wide

    ReaderMenuModel {
        id: rows
        controller: root.controller
        kind: "bookmarks"
    }

    TabAppBar {
        id: header
        visible: root.wide
        height: root.wide ? 50 : 0
        title: "BookmarksTab"
    }

    EmptyMenuText {
        objectName: "bookmarksEmpty"
        anchors.top: header.bottom
        visible: rows.count === 0
        color: PgColors.primaryColorLightRev()
        text: "شما هنوز هیچ صفحه‌ای را نشان نکرده‌اید"
    }

    ListView {
        objectName: "bookmarksList"
        anchors.top: header.bottom
        anchors.topMargin: 10
        anchors.bottom: parent.bottom
        width: parent.width
        visible: rows.count > 0
        clip: true
        spacing: 1
        model: rows
        delegate: MenuEntry {
            required property int index
            required title
            required property int page
            required property string pageText
            objectName: "bookmarkEntry" + index
            height: 58
            leadingIcon: "bookmark_filled"
            leadingColor: current ? PgColors.primary : PgColors.white_black_color
            trailingText: pageText
            current: page === root.controller.opening.startPage
            onClicked: root.controller.view.toolbar.menuEntryChosen("bookmark", page)
        }
    }
}
