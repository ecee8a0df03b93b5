import QtQuick
import Pagora.Features
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Dialogs
import Pagora.Ui

// Every highlight, underline and note of the book; a row turns to its page. Two buttons write them
// out (Markdown or JSON) to a file chosen in the system's save dialog.
Item {
    id: root
    objectName: "AnnotationsTab"

    required property ReaderController controller
    required property bool wide

    ReaderMenuModel {
        id: rows
        controller: root.controller
        kind: "annotations"
    }

    TabAppBar {
        id: header
        visible: root.wide
        height: root.wide ? 50 : 0
        title: "AnnotationsTab"
        suffix: root.controller.view.persianDigits(rows.count)
    }

    EmptyMenuText {
        objectName: "annotationsEmpty"
        anchors.top: header.bottom
        visible: rows.count === 0
        text: "هیچ یادداشت و نشانه ای در این کتاب پیدا نشد"
    }

    Row {
        id: exportRow
        objectName: "annotationsExportRow"
        anchors.top: header.bottom
        anchors.topMargin: 5
        anchors.horizontalCenter: parent.horizontalCenter
        height: visible ? 32 : 0
        spacing: 8
        visible: rows.count > 0

        Repeater {
            model: [{"format": "markdown", "label": "خروجی Markdown"}, {"format": "json", "label": "خروجی JSON"}]
            delegate: Button {
                required property var modelData
                objectName: "annotationsExport_" + modelData.format
                height: 32
                flat: true
                enabled: !root.controller.annotationExport.isExporting
                // Orange, as links read, on either theme's menu.
                Material.foreground: PgColors.primary
                text: modelData.label
                font.family: PgColors.fontFamily
                font.pixelSize: 12
                font.capitalization: Font.MixedCase
                onClicked: {
                    saveDialog.format = modelData.format
                    saveDialog.nameFilters = modelData.format === "json" ? ["JSON (*.json)"] : ["Markdown (*.md)"]
                    saveDialog.selectedFile = root.controller.annotationExport.suggestedFile(modelData.format)
                    saveDialog.open()
                }
            }
        }
    }

    FileDialog {
        id: saveDialog
        objectName: "annotationsSaveDialog"
        property string format: "markdown"
        title: "ذخیرهٔ یادداشت‌ها و نشانه‌ها"
        fileMode: FileDialog.SaveFile
        onAccepted: root.controller.annotationExport.exportTo(saveDialog.selectedFile, saveDialog.format)
    }

    ListView {
        objectName: "annotationsList"
        anchors.top: exportRow.bottom
        anchors.topMargin: 10
        anchors.bottom: parent.bottom
        width: parent.width
        visible: rows.count > 0
        clip: true
        spacing: 1
        model: rows
        delegate: MenuEntry {
            required property int index
            required title
            required property int page
            required property string pageText
            required property string glyph
            required property color mark
            objectName: "annotationEntry" + index
            leadingIcon: glyph
            leadingColor: mark
            titleSize: 13
            titleLines: 2
            trailingText: "ص " + pageText
            current: page === root.controller.opening.startPage
            onClicked: root.controller.view.toolbar.menuEntryChosen("annotations", page)
        }
    }
}
