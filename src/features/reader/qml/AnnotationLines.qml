import QtQuick
import Pagora.Features

// One line of a saved highlight (a translucent box) or underline (a bar under the line).
Item {
    id: root

    property var line: ({})
    property var record: ({})
    readonly property color base: Qt.color(record.colorHex || "#ffeb3b")

    objectName: "annotationLine"
    x: line.left || 0
    y: line.top || 0
    width: line.width || 0
    height: (line.height || 0) + 3

    Rectangle {
        width: parent.width
        height: root.line.height || 0
        visible: root.record.type === "highlight"
        color: Qt.rgba(root.base.r, root.base.g, root.base.b, 0.33)
    }
    Rectangle {
        y: root.line.height || 0
        width: parent.width
        height: 1.2
        visible: root.record.type === "underline"
        color: Qt.rgba(root.base.r, root.base.g, root.base.b, 1)
    }
}
