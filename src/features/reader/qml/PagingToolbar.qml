import QtQuick
import Pagora.Features
import QtQuick.Controls
import QtQuick.Controls.Material
import Pagora.Ui

// The slider and the paging buttons; in the narrow layout also the card of the open menu tab.
Column {
    id: root

    required property ReaderController controller
    required property bool wide
    property real windowWidth: 400
    readonly property ReaderView view: controller.view
    readonly property real barLength: windowWidth - 50 > 450 ? windowWidth - 50 : 0.9 * windowWidth

    signal showToolbar(string name)

    spacing: 0

    Item {
        width: root.wide ? 40 : root.windowWidth
        height: root.wide ? 200 : 48
        PageSlider {
            controller: root.controller
            anchors.centerIn: parent
            width: root.wide ? 200 : (root.windowWidth - 50 > 450 ? root.windowWidth - 50 : 0.9 * root.windowWidth + 30)
            rotation: root.wide ? 270 : 0
        }
    }

    Item {
        width: root.wide ? 40 : root.windowWidth
        height: root.wide ? 145 : 40
        PagingButtons {
            anchors.centerIn: parent
            controller: root.controller
            wide: root.wide
            length: root.barLength
            onShowToolbar: (name) => root.showToolbar(name)
        }
    }

    // The menu card exists in the narrow layout only (the wide one shows menus in the side panel).
    Loader {
        active: !root.wide
        visible: active
        width: root.windowWidth
        height: active ? 290 : 0
        sourceComponent: Item {
            Pane {
                objectName: "menuTabCard"
                x: (root.windowWidth - width) / 2
                y: 10
                width: root.barLength
                height: 260
                padding: 0
                Material.elevation: 5
                background: Rectangle { radius: 8; color: PgColors.cardColor }
                // Below the window unless a menu is open: out of the keyboard's way too.
                enabled: ["menu", "bookmark", "annotations"].indexOf(root.view.selectedToolbar) >= 0
                MenuTabs {
                    anchors.fill: parent
                    controller: root.controller
                    wide: false
                }
            }
        }
    }
}
