import QtQuick
import Pagora.Features
import QtQuick.Controls
import QtQuick.Controls.Material
import Pagora.Ui

// The zoom strip: zoom in, the zoom in percent, zoom out. Upright by the side panel in the wide
// layout, a small bar above the bottom bar in the narrow one.
Item {
    id: root
    objectName: "zoomToolbar"

    required property ReaderController controller
    required property bool wide
    property real windowWidth: 400
    property real windowHeight: 400
    readonly property ReaderView view: controller.view
    readonly property bool shown: view.selectedToolbar === "zoom"

    // Wide: 48 × 150 at 210 from the top, its right edge 50 from the window's while shown.
    // Narrow: 160 × 48, centred, its bottom 50 above the window's while shown.
    width: wide ? (view.toolbarOpen ? 0 : 48) : 160
    height: wide ? 150 : 48
    x: wide ? windowWidth - width - (shown ? 50 : 0) : (windowWidth - width) / 2
    y: wide ? 210 : windowHeight - height - (shown ? 50 : -4)
    visible: width > 0 && shown
    clip: true

    Behavior on x { enabled: root.wide; NumberAnimation { duration: 200; easing.type: Easing.InCubic } }
    Behavior on width { enabled: root.wide; NumberAnimation { duration: 200; easing.type: Easing.InCubic } }
    Behavior on y { enabled: !root.wide; NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }

    Pane {
        id: card
        // Laid out flat and turned a quarter in the wide layout.
        width: root.wide ? 150 : 160
        height: 48
        anchors.centerIn: parent
        rotation: root.wide ? 90 : 0
        padding: 0
        Material.elevation: 5
        background: Rectangle { radius: 50; color: PgColors.backgroundColor }

        Item {
            anchors.fill: parent
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true
            ReaderIconButton {
                objectName: "zoomIn"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: 48
                height: 51
                iconName: "zoom_in"
                iconSize: 28
                iconRotation: root.wide ? -90 : 0
                iconColor: PgColors.primaryColorLightRev(0.7)
                Accessible.name: "بزرگ‌نمایی"
                onClicked: root.view.zoomByPercent(root.view.zoomScale + 0.1)
            }
            Text {
                objectName: "zoomLabel"
                anchors.centerIn: parent
                rotation: root.wide ? -90 : 0
                text: root.view.zoomLabel
                Accessible.name: "بزرگنمایی " + root.view.zoomLabel
                color: PgColors.primaryColorLightRev(0.7)
                font.family: PgColors.fontFamily
                font.pixelSize: 14
            }
            ReaderIconButton {
                objectName: "zoomOut"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 48
                height: 51
                iconName: "zoom_out"
                iconSize: 28
                iconRotation: root.wide ? -90 : 0
                iconColor: PgColors.primaryColorLightRev(0.7)
                Accessible.name: "کوچک‌نمایی"
                onClicked: root.view.zoomByPercent(root.view.zoomScale - 0.1)
            }
        }
    }
}
