import QtQuick
import Pagora.Ui

// The pull-to-refresh mark over a list: a disc in the primary's light colour with the turning
// rings, following the pull; `flickable` is the list it watches.
Item {
    id: root

    required property Flickable flickable
    property bool refreshing: false
    // How far the list must be pulled before letting go refreshes.
    property real threshold: 80
    readonly property bool armed: flickable.dragging && flickable.contentY - flickable.originY < -threshold
    signal refresh()

    anchors.horizontalCenter: parent.horizontalCenter
    width: 40
    height: 40
    y: refreshing ? 12 : Math.min(300, -(flickable.contentY - flickable.originY)) - height
    visible: refreshing || flickable.contentY - flickable.originY < 0

    property bool wasArmed: false
    onArmedChanged: if (armed) wasArmed = true
    Connections {
        target: root.flickable
        function onDraggingChanged() {
            if (!root.flickable.dragging && root.wasArmed) {
                root.wasArmed = false
                root.refresh()
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: PgColors.primaryColorLight()
        border.color: PgColors.dividerColor
    }
    AppLoading {
        anchors.centerIn: parent
        size: 26
        color: PgColors.primary
        running: root.visible
    }
}
