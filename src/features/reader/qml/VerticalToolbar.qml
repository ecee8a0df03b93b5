import QtQuick
import Pagora.Features
import QtQuick.Controls
import QtQuick.Controls.Material
import Pagora.Ui

// The side toolbar. Wide layout: a 330-wide panel at the window's right edge whose 54-wide button
// column shows while it is closed; the 274-wide menu area beside it shows the open menu. Narrow
// layout: a bar of four tools across the bottom.
Item {
    id: root

    required property ReaderController controller
    required property bool wide
    property real windowWidth: 400
    property real windowHeight: 400
    readonly property ReaderView view: controller.view
    readonly property ReaderToolbar tools: view.toolbar

    // What it covers of the window's right edge in the wide layout (its button column, or the
    // whole panel while open), for what is laid over the page beside it.
    readonly property real coveredWidth: wide ? Math.max(0, windowWidth - x) : 0

    width: wide ? 330 : windowWidth
    height: wide ? windowHeight : 50
    x: wide ? windowWidth - 330 + (view.toolbarOpen ? 0 : 276) : 0
    y: wide ? 0 : windowHeight - 50

    Behavior on x {
        enabled: root.wide
        NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
    }

    // Narrow: the bottom bar.
    Pane {
        objectName: "bottomBar"
        visible: !root.wide
        anchors.fill: parent
        padding: 0
        Material.elevation: 5
        background: Rectangle { color: PgColors.backgroundColor }
        Row {
            anchors.fill: parent
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true
            // Laid from the right, so Tab meets them in reading order too.
            layoutDirection: Qt.RightToLeft
            Repeater {
                // Right to left: note, search, paging, highlight.
                model: ["text", "search", "paging", "highlight"]
                delegate: Item {
                    id: cell
                    required property string modelData
                    width: root.width / 4
                    height: 50
                    ToolbarButton {
                        anchors.centerIn: parent
                        controller: root.controller
                        name: cell.modelData
                        wide: false
                        onClicked: root.tools.toolButtonPressed(name, false)
                    }
                }
            }
        }
    }

    // Wide: the panel.
    Pane {
        objectName: "sidePanel"
        visible: root.wide
        anchors.fill: parent
        padding: 0
        Material.elevation: 5
        background: Rectangle { color: PgColors.backgroundColor }

        Item {
            anchors.fill: parent
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true

            Flickable {
                id: column
                x: 0
                width: 54
                height: parent.height
                contentHeight: buttons.height
                clip: true
                Column {
                    id: buttons
                    width: 54
                    spacing: 0

                    ReaderIconButton {
                        objectName: "panelCollapse"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 50
                        height: 50
                        // Open: a back arrow (the panel goes back to the edge); closed: forward.
                        iconName: root.view.toolbarOpen ? "arrow_forward" : "arrow_back"
                        iconColor: PgColors.textOnBackgroundColor
                        Accessible.name: root.view.toolbarOpen ? "بستن پنل کناری" : "باز کردن پنل کناری"
                        onClicked: root.tools.collapsePressed()
                    }
                    ReaderIconButton {
                        id: menuButton
                        objectName: "panelMenu"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 45
                        height: 45
                        iconName: "menu"
                        iconColor: (root.view.selectedToolbar === "menu" || root.view.selectedToolbar === "bookmark" || root.view.selectedToolbar === "annotations")
                                   ? PgColors.primary : PgColors.textOnBackgroundColor
                        Accessible.name: "منوی کتاب"
                        onClicked: {
                            if (root.controller.opening.isPreview)
                                root.tools.toolButtonPressed("menu", true)
                            else
                                popup.open()
                        }
                    }
                    ToolbarButton { anchors.horizontalCenter: parent.horizontalCenter; controller: root.controller; name: "text"; onClicked: root.tools.toolButtonPressed(name, true) }
                    Item { width: 1; height: 7 }
                    ToolbarButton { anchors.horizontalCenter: parent.horizontalCenter; controller: root.controller; name: "search"; onClicked: root.tools.toolButtonPressed(name, true) }
                    Item { width: 1; height: 7 }
                    ToolbarButton { anchors.horizontalCenter: parent.horizontalCenter; controller: root.controller; name: "highlight"; onClicked: root.tools.toolButtonPressed(name, true) }
                    ToolbarButton { anchors.horizontalCenter: parent.horizontalCenter; controller: root.controller; name: "zoom"; onClicked: root.tools.toolButtonPressed(name, true) }
                    PagingToolbar {
                        anchors.horizontalCenter: parent.horizontalCenter
                        controller: root.controller
                        wide: true
                        windowWidth: root.windowWidth
                    }
                    Item { width: 1; height: 15 }
                }
            }

            Popup {
                id: popup
                objectName: "menuPopup"
                parent: menuButton
                x: -width - 4
                y: 0
                width: 40
                padding: 0
                // It takes the keyboard while open: Tab walks its three buttons, Escape closes it.
                focus: true
                background: Rectangle { color: PgColors.primary; border.color: "white"; border.width: 1.5; radius: 4 }
                onClosed: console.log("Popover was popped!")
                // The keyboard goes back to the button that opened it (a visual ring only after Tab).
                onAboutToHide: if (popupColumn.activeFocus) menuButton.forceActiveFocus(Qt.PopupFocusReason)
                contentItem: Column {
                    id: popupColumn
                    // Holds the keyboard inside the open pop-up, where Escape closes it.
                    focus: true
                    Keys.onEscapePressed: popup.close()
                    Repeater {
                        model: ["menu", "bookmark", "annotations"]
                        delegate: ToolbarButton {
                            required property string modelData
                            controller: root.controller
                            name: modelData
                            width: 40
                            height: 40
                            inPopup: true
                            onClicked: {
                                popup.close()
                                root.tools.toolButtonPressed(name, true, true)
                            }
                        }
                    }
                }
            }

            MenuTabs {
                objectName: "menuArea"
                // Off the window while the panel is closed: out of the keyboard's way too.
                enabled: root.view.toolbarOpen
                x: 56
                width: 274
                height: parent.height
                controller: root.controller
                wide: true
            }
        }
    }
}
