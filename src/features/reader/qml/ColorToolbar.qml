import QtQuick
import Pagora.Features
import QtQuick.Controls
import QtQuick.Controls.Material
import Pagora.Ui

// The three highlight colours while the highlight or underline tool is in hand.
Item {
    id: root
    objectName: "colorToolbar"

    required property ReaderController controller
    required property bool wide
    property real windowWidth: 400
    property real windowHeight: 400
    readonly property ReaderSelection selection: controller.selection
    readonly property ReaderView view: controller.view
    readonly property bool shown: !(selection.hasStartWord && selection.box.isFreshSelection) && !view.toolbarOpen
                                  && selection.disableGestures && selection.canPan && !selection.annotationBoxVisible

    width: wide ? (view.toolbarOpen ? 0 : 50) : 150
    height: wide ? 150 : 53
    x: wide ? windowWidth - width - (shown ? 53 : 0) : (windowWidth + 0.53 * windowWidth - width) / 2 - 0.53 * windowWidth
    y: wide ? 290 : windowHeight - height - (shown ? 45 : -5)
    visible: width > 0 && shown

    Behavior on x { enabled: root.wide; NumberAnimation { duration: 200; easing.type: Easing.InCubic } }
    Behavior on y { enabled: !root.wide; NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }

    Pane {
        width: 150
        height: root.wide ? 50 : 53
        anchors.centerIn: parent
        rotation: root.wide ? 90 : 0
        padding: 0
        Material.elevation: 5
        background: Rectangle { radius: 50; color: PgColors.backgroundColor }
        Row {
            anchors.centerIn: parent
            spacing: 4
            LayoutMirroring.enabled: false
            Repeater {
                model: root.selection.box.highlightColors
                delegate: ColorDisc {
                    required property color modelData
                    required property int index
                    objectName: "toolbarColor" + index
                    discColor: modelData
                    spokenName: root.selection.box.colorNames[index] || ""
                    ringWidth: 2
                    current: Qt.colorEqual(Qt.rgba(root.selection.selectionQColor.r, root.selection.selectionQColor.g,
                                                   root.selection.selectionQColor.b, 1), modelData)
                    ringColor: current ? "black" : "white"
                    onChosen: root.selection.box.setSelectionColor(modelData, false)
                }
            }
        }
    }
}
