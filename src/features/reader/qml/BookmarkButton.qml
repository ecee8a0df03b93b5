import QtQuick
import Pagora.Features
import Pagora.Ui

// The bookmark ribbon at the top right of a page; toggling it plays a short burst.
Item {
    id: root
    objectName: "bookmarkButton"

    property PaperController paper: null
    property ReaderController controller: null
    readonly property bool on: paper !== null && paper.bookmarked
    property bool keyboard: true

    function takesPress(point: point): bool {
        return area.contains(area.mapFromItem(root, point.x, point.y))
    }

    function toggle() {
        if (!root.paper || !root.controller)
            return
        burst.restart()
        root.controller.setBookmark(root.paper.page, !root.on)
    }

    width: 70
    height: 90

    MouseArea {
        id: area
        objectName: "bookmarkToggle"
        anchors.centerIn: parent
        width: 55
        height: 55
        cursorShape: Qt.PointingHandCursor
        activeFocusOnTab: root.keyboard
        Accessible.role: Accessible.Button
        Accessible.name: root.on ? "برداشتن نشانهٔ این صفحه" : "نشانه‌گذاری این صفحه"
        Accessible.checkable: true
        Accessible.checked: root.on
        Accessible.focusable: root.keyboard
        Accessible.onPressAction: root.toggle()
        Accessible.onToggleAction: root.toggle()
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                root.toggle()
                event.accepted = true
            }
        }
        onClicked: root.toggle()
        FocusRing { target: area }
    }

    ReaderIcon {
        anchors.centerIn: parent
        glyph: root.on ? "bookmark_filled" : "bookmark"
        size: 40
        color: root.on ? PgColors.primary : PgColors.grey(400)
    }

    // The burst: a ring that widens and fades, with bubbles thrown outwards.
    Rectangle {
        id: ring
        anchors.centerIn: parent
        width: 10
        height: width
        radius: width / 2
        color: "transparent"
        border.color: PgColors.primary
        border.width: 2
        opacity: 0
    }
    Repeater {
        model: 7
        delegate: Rectangle {
            id: bubble
            required property int index
            readonly property real angle: index * 2 * Math.PI / 7
            property real distance: 0
            x: root.width / 2 - 3 + Math.cos(angle) * distance
            y: root.height / 2 - 3 + Math.sin(angle) * distance
            width: 6
            height: 6
            radius: 3
            color: PgColors.primary
            opacity: ring.opacity
            Connections {
                target: burst
                function onStarted() { bubbleAnimation.restart() }
            }
            NumberAnimation {
                id: bubbleAnimation
                target: bubble
                property: "distance"
                from: 5
                to: 32
                duration: 1000
                easing.type: Easing.OutCubic
            }
        }
    }
    ParallelAnimation {
        id: burst
        NumberAnimation { target: ring; property: "width"; from: 10; to: 64; duration: 1000; easing.type: Easing.OutCubic }
        NumberAnimation { target: ring; property: "opacity"; from: 1; to: 0; duration: 1000 }
    }
}
