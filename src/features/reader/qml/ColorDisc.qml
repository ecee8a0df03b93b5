import QtQuick
import Pagora.Features

// One colour to choose: a disc with a ring while it is the current colour.
Rectangle {
    id: root

    required property color discColor
    property bool current: false
    property color ringColor: "white"
    property real ringWidth: 2.5

    signal chosen()

    width: 43
    height: 43
    radius: width / 2
    color: discColor
    border.width: ringWidth
    border.color: current ? ringColor : "transparent"
    opacity: current ? 1 : 0.7
    Behavior on opacity { NumberAnimation { duration: 150 } }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.chosen()
    }
}
