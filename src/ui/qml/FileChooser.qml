import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt.labs.folderlistmodel
import Pagora.Ui

// The client's own file chooser, in Persian and right to left throughout: the folder's entries
// (folders first) with their sizes and dates, the folder above, a filter and the two buttons.
// Set `nameFilters` ("name (*.a *.b)"), call open(), and read `selectedFile` in onAccepted.
Dialog {
    id: root
    objectName: "fileChooser"

    property var nameFilters: []
    property url currentFolder: FileChooserTexts.startFolder()
    // The file taken by the last accept; empty until then.
    property url selectedFile
    readonly property int chosenIndex: list.chosen

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    dim: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: 0
    topPadding: 0
    bottomPadding: 0
    // Wide enough for the whole filter text, never wider than the window.
    width: Math.min((parent ? parent.width : 600) - 24, Math.max(560, filterWidth.advanceWidth + 220))
    height: Math.min(560, (parent ? parent.height : 560) - 40)

    onOpened: list.chosen = -1
    onCurrentFolderChanged: list.chosen = -1

    function take(index) {
        if (index < 0 || index >= folder.count)
            return
        if (folder.get(index, "fileIsDir")) {
            root.currentFolder = folder.get(index, "fileUrl")
            return
        }
        root.selectedFile = folder.get(index, "fileUrl")
        root.accept()
    }

    TextMetrics {
        id: filterWidth
        font: filter.font
        text: FileChooserTexts.filterText(filter.currentText)
    }

    FolderListModel {
        id: folder
        folder: root.currentFolder
        nameFilters: FileChooserTexts.filterPatterns(filter.currentText)
        caseSensitive: false
        showDirsFirst: true
        showDotAndDotDot: false
        sortCaseSensitive: false
    }

    background: Rectangle {
        radius: 10
        color: PgColors.cardColor
    }

    header: Item {
        LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
        LayoutMirroring.childrenInherit: true
        implicitHeight: 92

        Text {
            objectName: "fileChooserTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 14
            width: parent.width - 40
            textFormat: Text.PlainText
            text: root.title
            color: PgColors.textColor
            font.family: PgColors.fontFamily
            font.pixelSize: 15
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
        }

        ToolButton {
            id: up
            objectName: "fileChooserUp"
            anchors.left: parent.left
            anchors.leftMargin: 10
            y: 46
            width: 40
            height: 40
            enabled: String(folder.parentFolder) !== ""
            icon.source: "qrc:/assets/icons/arrow_up.svg"
            icon.width: 20
            icon.height: 20
            icon.color: PgColors.primaryColorLightRev()
            Accessible.name: "پوشهٔ بالاتر"
            onClicked: root.currentFolder = folder.parentFolder
        }

        Text {
            objectName: "fileChooserFolder"
            anchors.left: up.right
            anchors.leftMargin: 6
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: up.verticalCenter
            textFormat: Text.PlainText
            text: FileChooserTexts.folderText(root.currentFolder)
            color: PgColors.white_greyN_color
            font.family: PgColors.fontFamily
            font.pixelSize: 12
            horizontalAlignment: Text.AlignLeft
            // The end of a long path is the part that tells folders apart.
            elide: Text.ElideLeft
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: PgColors.dividerColor
        }
    }

    contentItem: ListView {
        id: list
        objectName: "fileChooserList"
        LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
        LayoutMirroring.childrenInherit: true

        property int chosen: -1

        clip: true
        focus: true
        boundsBehavior: Flickable.StopAtBounds
        model: folder
        ScrollBar.vertical: ScrollBar {}

        delegate: FileChooserRow {
            objectName: "fileChooserRow" + index
            width: ListView.view.width
            highlighted: index === list.chosen
            onChosen: (index) => list.chosen = index
            onTaken: (index) => root.take(index)
        }

        Keys.onUpPressed: chosen = Math.max(0, chosen - 1)
        Keys.onDownPressed: chosen = Math.min(count - 1, chosen + 1)
        Keys.onReturnPressed: root.take(chosen)
        Keys.onEnterPressed: root.take(chosen)

        Text {
            objectName: "fileChooserEmpty"
            anchors.centerIn: parent
            visible: folder.status === FolderListModel.Ready && folder.count === 0
            textFormat: Text.PlainText
            text: "در این پوشه فایلی از این نوع نیست"
            color: PgColors.white_grey_color
            font.family: PgColors.fontFamily
            font.pixelSize: 12
        }
    }

    footer: Item {
        LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
        LayoutMirroring.childrenInherit: true
        implicitHeight: 112

        Rectangle {
            width: parent.width
            height: 1
            color: PgColors.dividerColor
        }

        RowLayout {
            x: 20
            y: 10
            width: parent.width - 40
            spacing: 12

            Text {
                objectName: "fileChooserFilterLabel"
                textFormat: Text.PlainText
                text: "نوع فایل"
                color: PgColors.textColor
                font.family: PgColors.fontFamily
                font.pixelSize: 12
            }

            ComboBox {
                id: filter
                objectName: "fileChooserFilter"
                Layout.fillWidth: true
                Layout.minimumWidth: filterWidth.advanceWidth + leftPadding + rightPadding + indicator.width + spacing
                model: root.nameFilters
                displayText: FileChooserTexts.filterText(currentText)
                font.family: PgColors.fontFamily
                font.pixelSize: 12
                delegate: ItemDelegate {
                    required property string modelData
                    required property int index
                    width: filter.width
                    text: FileChooserTexts.filterText(modelData)
                    font: filter.font
                    highlighted: filter.highlightedIndex === index
                }
            }
        }

        // The buttons stand at the end of the line, where a right-to-left reader finishes.
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 20
            y: 62
            spacing: 10

            CustomButton {
                objectName: "fileChooserAccept"
                width: 110
                height: 40
                enabled: list.chosen >= 0 && !folder.get(list.chosen, "fileIsDir")
                color: PgColors.primaryColorLightRev()
                textColor: PgColors.primaryColorDarkRev()
                text: "انتخاب"
                onActivated: root.take(list.chosen)
            }

            Button {
                objectName: "fileChooserReject"
                width: 110
                height: 40
                flat: true
                text: "انصراف"
                font.family: PgColors.fontFamily
                font.pixelSize: 12
                onClicked: root.reject()
            }
        }
    }
}
