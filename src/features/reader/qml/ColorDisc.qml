import QtQuick
import Pagora.Features
import Pagora.Ui

// One colour to choose: a disc with a ring while it is the current colour. Tab reaches it; Space,
// Enter and Return choose it.
Rectangle {
    id: root

    required property color discColor
    property bool current: false
    property color ringColor: "white"
    property real ringWidth: 2.5
    property string spokenName: ""

    signal chosen()

    width: 43
    height: 43
    radius: width / 2
    color: discColor
    border.width: ringWidth
    border.color: current ? ringColor : "transparent"
    opacity: current ? 1 : 0.7
    Behavior on opacity { NumberAnimation { duration: 150 } }

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: root.spokenName
    Accessible.checkable: true
    Accessible.checked: root.current
    Accessible.focusable: true
    Accessible.onPressAction: root.chosen()
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            root.chosen()
            event.accepted = true
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.chosen()
    }

    FocusRing {
        target: root
        radius: width / 2
        ringColor: PgColors.primary
    }
}
