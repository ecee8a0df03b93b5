import QtQuick
import Pagora.Features

// The icon of a note on the page's left edge, at the top of its first line.
Item {
    id: root
    objectName: "noteIcon"

    property var record: ({})
    readonly property bool hasText: record.text !== undefined && record.text !== null && record.text !== ""
                                    && record.text !== "null"
    readonly property color tint: {
        const c = Qt.color(record.colorHex || record.color || "#4634eb")
        return Qt.rgba(c.r, c.g, c.b, 230 / 255)
    }

    x: 3
    y: record.lines && record.lines.length > 0 ? record.lines[0].top : 0
    width: 40
    height: 35

    // Rounded at the top left and the bottom right only.
    Rectangle { anchors.fill: parent; radius: 10; color: root.tint }
    Rectangle { anchors.right: parent.right; width: 10; height: 10; color: root.tint }
    Rectangle { anchors.bottom: parent.bottom; width: 10; height: 10; color: root.tint }

    ReaderIcon {
        anchors.centerIn: parent
        glyph: "note"
        size: 20
        color: "white"
    }
}
