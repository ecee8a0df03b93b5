import QtQuick
import Pagora.Features
import QtQuick.Controls
import Pagora.Ui

// The dark box of a selection or a saved highlight/underline: the three colours, the highlight,
// underline, note and remove buttons, and the note field that opens under them.
Item {
    id: root
    objectName: "annotationBox"

    required property ReaderController controller
    required property bool wide
    property real windowWidth: 400
    property real windowHeight: 400
    // The part of the window's right edge the side toolbar covers: the box stays left of it, so
    // none of its colours lies under the toolbar's buttons.
    property real rightInset: 0
    readonly property ReaderSelection selection: controller.selection
    readonly property ReaderAnnotationBox box: selection.box
    readonly property ReaderAnnotations annotations: controller.annotations
    readonly property ReaderView view: controller.view
    // The anchor is a point of the unzoomed page area: shown where the zoomed view puts it.
    readonly property point anchorPoint: {
        const a = selection.annotationBoxAnchor
        const c = view.viewCenter
        const s = view.viewScale
        return Qt.point((a.x - c.x) * s + c.x + view.panOffset.x, (a.y - c.y) * s + c.y + view.panOffset.y)
    }
    readonly property bool shown: selection.annotationBoxVisible && selection.annotationBoxAnchor.y > 0
    readonly property bool expanded: annotations.annotationBoxExpanded
    readonly property color tint: selection.selectionQColor
    readonly property bool fresh: box.isFreshSelection

    width: wide ? 332 : windowWidth
    height: 200
    x: !shown ? windowWidth : wide ? Math.max(0, Math.min(windowWidth - rightInset - width,
                                         anchorPoint.x - (anchorPoint.x > windowWidth / 2 ? 200 : 100))) : 1
    // Under its words, but never past the window's bottom: the toolbar, and the note field too
    // while it is open, stay in view.
    y: wide ? Math.min(windowHeight - (expanded ? 200 : 51), anchorPoint.y + 10) : windowHeight - 50 - height
    visible: shown

    Connections {
        target: root.box
        function onAnnotationFieldText(text) { note.text = text }
    }

    Rectangle {
        id: body
        objectName: "annotationBoxBody"
        width: parent.width
        // Collapsed, the toolbar sits at the bottom in the narrow layout.
        y: root.wide || root.expanded ? 0 : 149
        height: root.expanded ? 200 : 51
        radius: 14
        color: "#3b3b3b"
        border.color: Qt.rgba(0, 0, 0, 0.6)
        border.width: 0.5
        clip: true
        Behavior on height { NumberAnimation { duration: 100; easing.type: Easing.OutCubic } }
        Behavior on y { NumberAnimation { duration: 100; easing.type: Easing.OutCubic } }

        Item {
            id: bar
            width: parent.width
            height: 50
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true

            // At its start (the right, reading right to left) the colours.
            Row {
                anchors.right: parent.right
                anchors.rightMargin: root.wide ? 0 : 10
                anchors.verticalCenter: parent.verticalCenter
                Repeater {
                    model: root.box.highlightColors
                    delegate: Item {
                        id: cell
                        required property color modelData
                        required property int index
                        width: 49
                        height: 49
                        ColorDisc {
                            objectName: "boxColor" + cell.index
                            anchors.centerIn: parent
                            discColor: cell.modelData
                            spokenName: root.box.colorNames[cell.index] || ""
                            current: Qt.colorEqual(Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 1), cell.modelData)
                            onChosen: root.box.setSelectionColor(cell.modelData, true)
                        }
                    }
                }
            }
            // At its end the tools, laid from the right so Tab meets them in reading order.
            Row {
                anchors.left: parent.left
                anchors.leftMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                layoutDirection: Qt.RightToLeft
                BoxToolButton {
                    objectName: "boxHighlight"
                    tint: root.tint
                    iconName: "highlight"
                    Accessible.name: "هایلایت"
                    active: root.selection.selectionType === "highlight" && !root.fresh
                    onClicked: root.box.boxButtonPressed("highlight")
                }
                BoxToolButton {
                    objectName: "boxUnderline"
                    tint: root.tint
                    iconName: "underline"
                    Accessible.name: "زیرخط"
                    active: root.selection.selectionType === "underline" && !root.fresh
                    onClicked: root.box.boxButtonPressed("underline")
                }
                BoxToolButton {
                    objectName: "boxText"
                    tint: root.tint
                    iconName: "note"
                    active: root.expanded
                    Accessible.name: "یادداشت"
                    onClicked: root.box.boxButtonPressed("text")
                }
                BoxToolButton {
                    objectName: "boxRemove"
                    tint: root.tint
                    iconName: root.annotations.annotationDataIsNew ? "cancel" : "trash"
                    Accessible.name: root.annotations.annotationDataIsNew ? "لغو انتخاب" : "حذف"
                    onClicked: root.box.boxButtonPressed("remove")
                }
            }
        }

        NoteField {
            id: note
            objectName: "annotationNote"
            y: 50
            width: parent.width
            height: root.expanded ? 150 : 1
            // Folded, the field is out of the keyboard's way.
            enabled: root.expanded
            tint: root.tint
            showButtons: root.annotations.showUpdatedButtons
            busy: root.annotations.updatingAnnotation
            onEdited: (text) => root.annotations.updateAnnotationText(text)
            onConfirm: root.box.confirmText(note.text)
            onRevert: {
                if (!root.annotations.updatingAnnotation)
                    note.text = root.box.revertText()
            }
        }
    }
}
