import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Pagora.Ui

// One entry of the file chooser: its icon at the start, its name, and under the name its size
// (files only) and, at the end, when it last changed; all in Persian and laid out right to left.
ItemDelegate {
    id: row

    required property int index
    required property string fileName
    required property url fileUrl
    required property double fileSize
    required property date fileModified
    required property bool fileIsDir

    // A click chooses the entry; a double click opens a folder or takes a file.
    signal chosen(int index)
    signal taken(int index)

    LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
    LayoutMirroring.childrenInherit: true

    height: 54
    padding: 0
    leftPadding: 14
    rightPadding: 14
    font.family: PgColors.fontFamily

    onClicked: chosen(index)
    onDoubleClicked: taken(index)

    background: Rectangle {
        color: row.highlighted ? PgColors.primaryColorLight(0.35) : (row.down ? PgColors.dividerColor : "transparent")
    }

    contentItem: Item {
        IconImage {
            id: icon
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            sourceSize.width: 22
            sourceSize.height: 22
            source: row.fileIsDir ? "qrc:/assets/icons/folder.svg" : "qrc:/assets/icons/file.svg"
            color: row.fileIsDir ? PgColors.primaryColorLightRev() : PgColors.white_greyN_color
        }

        Text {
            objectName: "fileChooserRowName"
            anchors.left: icon.right
            anchors.leftMargin: 10
            anchors.right: parent.right
            y: 8
            textFormat: Text.PlainText
            text: row.fileName
            color: PgColors.textColor
            font.family: PgColors.fontFamily
            font.pixelSize: 13
            // Names of either direction start at the same edge, next to the icon.
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideMiddle
        }

        Text {
            objectName: "fileChooserRowSize"
            anchors.left: icon.right
            anchors.leftMargin: 10
            y: 30
            visible: !row.fileIsDir
            textFormat: Text.PlainText
            text: FileChooserTexts.sizeText(row.fileSize)
            color: PgColors.white_grey_color
            font.family: PgColors.fontFamily
            font.pixelSize: 10
            horizontalAlignment: Text.AlignLeft
        }

        Text {
            objectName: "fileChooserRowDate"
            anchors.right: parent.right
            y: 30
            textFormat: Text.PlainText
            text: FileChooserTexts.dateText(row.fileModified)
            color: PgColors.white_grey_color
            font.family: PgColors.fontFamily
            font.pixelSize: 10
            horizontalAlignment: Text.AlignRight
        }
    }
}
