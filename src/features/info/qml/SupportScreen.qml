import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Pagora.Shell as Shell
import Pagora.Features
import Pagora.Ui

// How to get help: two paragraphs and the channels (Telegram, WhatsApp, Instagram).
InfoFrame {
    id: page
    objectName: "supportScreen"
    titleKey: "Support"

    required property SupportController controller

    ColumnLayout {
        width: parent.width
        spacing: 12

        Text {
            objectName: "supportText1"
            Layout.fillWidth: true
            Layout.topMargin: 20
            text: Shell.Translate.translate("SupportText1")
            color: PgColors.textColor
            font.family: PgColors.fontFamily
            font.pixelSize: 12
            lineHeight: 1.3
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignJustify
        }
        Text {
            objectName: "supportText2"
            Layout.fillWidth: true
            text: Shell.Translate.translate("SupportText2")
            color: PgColors.textColor
            font.family: PgColors.fontFamily
            font.pixelSize: 12
            lineHeight: 1.3
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignJustify
        }

        ListView {
            id: channels
            objectName: "supportChannels"
            Layout.fillWidth: true
            Layout.preferredHeight: 400
            interactive: false
            spacing: 12
            model: page.controller.channels
            delegate: ItemDelegate {
                id: row
                required property string iconName
                required property string title
                required property int index
                objectName: "supportChannel_" + row.iconName
                width: channels.width
                height: 60
                padding: 0
                opacity: 0
                property real shift: 50
                transform: Translate { x: row.shift }
                SequentialAnimation {
                    running: true
                    PauseAnimation { duration: row.index * 80 }
                    ParallelAnimation {
                        NumberAnimation { target: row; property: "opacity"; to: 1; duration: 375; easing.type: Easing.OutCubic }
                        NumberAnimation { target: row; property: "shift"; to: 0; duration: 375; easing.type: Easing.OutCubic }
                    }
                }
                onClicked: page.controller.tapChannel(row.index)

                background: Rectangle {
                    radius: 12
                    color: "white"
                    border.width: 1
                    border.color: Qt.rgba(0, 0, 0, 0.08)
                }
                contentItem: Item {
                    Image {
                        id: brand
                        anchors.left: parent.left
                        anchors.leftMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        width: 28
                        height: 28
                        sourceSize.width: 56
                        sourceSize.height: 56
                        source: "qrc:/assets/icons/" + row.iconName + ".svg"
                    }
                    Rectangle {
                        id: line
                        anchors.left: brand.right
                        anchors.leftMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        width: 1
                        height: 28
                        color: PgColors.grey(400)
                    }
                    Text {
                        anchors.left: line.right
                        anchors.leftMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.title
                        color: "black"
                        font.family: PgColors.fontFamily
                        font.pixelSize: 14
                    }
                    IconImage {
                        anchors.right: parent.right
                        anchors.rightMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        width: 18
                        height: 18
                        sourceSize.width: 18
                        sourceSize.height: 18
                        source: row.mirrored ? "qrc:/assets/icons/chevron_left.svg" : "qrc:/assets/icons/chevron_right.svg"
                        color: PgColors.grey(600)
                    }
                }
            }
        }
    }
}
