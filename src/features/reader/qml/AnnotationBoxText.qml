import QtQuick
import Pagora.Features
import QtQuick.Controls
import Pagora.Ui

// The note box for free notes pinned to a page: note, close and remove buttons over the field.
Item {
    id: root
    objectName: "noteBox"

    required property ReaderController controller
    required property bool wide
    property real windowWidth: 400
    property real windowHeight: 400
    readonly property ReaderSelection selection: controller.selection
    readonly property ReaderAnnotationBox box: selection.box
    readonly property ReaderAnnotations annotations: controller.annotations
    readonly property bool open: selection.textToolbarOpen
    readonly property bool editing: selection.textToolbarEditing
    readonly property color tint: {
        const c = Qt.color(annotations.annotationBoxDataText.color || "#4634eb")
        return c
    }

    width: windowWidth
    height: 200
    y: windowHeight - height - (open ? 50 : -100)
    visible: open || yAnimation.running
    Behavior on y { NumberAnimation { id: yAnimation; duration: 150; easing.type: Easing.OutCubic } }

    Connections {
        target: root.box
        function onNoteFieldText(text) { field.text = text }
    }
    Connections {
        target: root.selection
        function onUnfocusNotes() { field.field.focus = false }
    }

    Rectangle {
        id: body
        objectName: "noteBoxBody"
        x: root.wide ? (root.width - width) / 2 : 0
        width: root.wide ? 332 : root.width
        y: root.editing || root.wide ? 0 : 149
        height: root.editing ? 200 : (root.wide ? 0 : 51)
        radius: 14
        color: "#3b3b3b"
        border.color: root.editing ? Qt.rgba(0, 0, 0, 0.6) : "transparent"
        border.width: 0.5
        clip: true

        // Laid from the right, so Tab meets them in reading order too.
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            height: 50
            LayoutMirroring.enabled: false
            layoutDirection: Qt.RightToLeft
            BoxToolButton {
                objectName: "noteText"
                width: 48
                height: 51
                tint: root.tint
                iconName: "note"
                active: root.editing
                Accessible.name: "یادداشت"
                onClicked: root.box.noteButtonPressed("text")
            }
            BoxToolButton {
                objectName: "noteClose"
                width: 48
                height: 51
                tint: root.tint
                iconName: "cancel"
                Accessible.name: "بستن"
                onClicked: root.box.noteButtonPressed("close")
            }
            BoxToolButton {
                objectName: "noteRemove"
                width: 48
                height: 51
                tint: root.tint
                iconName: root.box.annotationDataTextIsNew ? "" : "trash"
                Accessible.name: "حذف یادداشت"
                // A new note has nothing to remove: the button shows nothing and Tab passes it.
                focusPolicy: iconName !== "" ? Qt.TabFocus : Qt.NoFocus
                onClicked: root.box.noteButtonPressed("remove")
            }
        }

        NoteField {
            id: field
            objectName: "noteBoxField"
            y: 50
            width: parent.width
            height: root.editing ? 150 : 0
            // Folded, the field is out of the keyboard's way.
            enabled: root.editing
            tint: root.tint
            showButtons: root.annotations.showUpdatedButtons
            busy: root.annotations.updatingAnnotation
            onEdited: (text) => root.annotations.updateAnnotationJustText(text)
            onConfirm: root.box.confirmNote(field.text)
            onRevert: {
                if (!root.annotations.updatingAnnotation)
                    field.text = root.box.revertNoteText()
            }
        }
    }
}
