import QtQuick
import Pagora.Features
import Pagora.Ui

// The mark of one selected word: a translucent fill for a highlight selection, a bar under the
// word for an underline one.
Item {
    id: root

    property var word: ({})
    property string selectionType: ""
    property color selectionColor: "#594ea1e5"
    // A selection made without a tool (a long press) is shown as a highlight would be.
    readonly property bool asHighlight: selectionType !== "underline"

    x: word.left || 0
    y: word.top || 0
    width: word.width || 0
    height: (word.height || 0) + (selectionType === "underline" ? 3.5 : 1.2)

    Rectangle {
        anchors.fill: parent
        visible: root.asHighlight && root.word.selected === true
        color: root.word.highlighted === true
            ? Qt.rgba(PgColors.primary.r, PgColors.primary.g, PgColors.primary.b, 0.3)
            : Qt.rgba(root.selectionColor.r, root.selectionColor.g, root.selectionColor.b, 0.32)
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1.2
        visible: root.selectionType === "underline" && root.word.selected === true
        color: Qt.rgba(root.selectionColor.r, root.selectionColor.g, root.selectionColor.b, 1)
    }
}
