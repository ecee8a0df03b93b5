import QtQuick
import Pagora.Features
import QtQuick.Controls
import Pagora.Ui

// The book's contents; an entry turns to its page.
Item {
    id: root
    objectName: "TocTab"

    required property ReaderController controller
    required property bool wide

    ReaderMenuModel {
        id: rows
        controller: root.controller
        kind: "toc"
    }

    TabAppBar {
        id: header
        visible: root.wide
        height: root.wide ? 50 : 0
        title: "TocTab"
    }

    EmptyMenuText {
        objectName: "tocEmpty"
        anchors.top: header.bottom
        visible: rows.count === 0
        text: "فهرست موجود نمی باشد"
    }

    ListView {
        id: list
        objectName: "tocList"
        anchors.top: header.bottom
        anchors.topMargin: 10
        width: parent.width
        height: root.wide ? root.height - 50 - 10 - 60 : 260 - 10
        visible: rows.count > 0
        clip: true
        spacing: 1
        model: rows
        delegate: MenuEntry {
            required property int index
            required title
            required property int page
            required property string pageText
            objectName: "tocEntry" + index
            leadingText: pageText
            current: page === root.controller.opening.startPage
            trailingIcon: "book"
            onClicked: {
                if (page >= 0)
                    root.controller.view.toolbar.menuEntryChosen("menu", page)
            }
        }
    }
}
