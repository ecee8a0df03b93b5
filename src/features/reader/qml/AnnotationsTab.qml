import QtQuick
import Pagora.Features
import QtQuick.Controls
import Pagora.Ui

// Every highlight, underline and note of the book; a row turns to its page.
Item {
    id: root
    objectName: "AnnotationsTab"

    required property ReaderController controller
    required property bool wide

    ReaderMenuModel {
        id: rows
        controller: root.controller
        kind: "annotations"
    }

    TabAppBar {
        id: header
        visible: root.wide
        height: root.wide ? 50 : 0
        title: "AnnotationsTab"
        suffix: root.controller.view.persianDigits(rows.count)
    }

    EmptyMenuText {
        objectName: "annotationsEmpty"
        anchors.top: header.bottom
        visible: rows.count === 0
        text: "هیچ یادداشت و نشانه ای در این کتاب پیدا نشد"
    }

    ListView {
        objectName: "annotationsList"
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
            required property string glyph
            required property color mark
            objectName: "annotationEntry" + index
            leadingIcon: glyph
            leadingColor: mark
            titleSize: 13
            titleLines: 2
            trailingText: "ص " + pageText
            current: page === root.controller.opening.startPage
            onClicked: root.controller.view.toolbar.menuEntryChosen("annotations", page)
        }
    }
}
