import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Pagora.Ui

// The grid's round read button in the primary colour with a white open book.
Rectangle {
    id: root

    property bool dimmed: false
    signal pressed()

    width: 56
    height: 56
    radius: 28
    color: PgColors.primary
    opacity: dimmed ? 0.7 : 1

    IconImage {
        anchors.centerIn: parent
        width: 26
        height: 26
        sourceSize.width: 26
        sourceSize.height: 26
        source: "qrc:/assets/icons/book_open.svg"
        color: "white"
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.pressed()
    }
}
