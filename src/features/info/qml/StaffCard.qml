import QtQuick
import Qt5Compat.GraphicalEffects
import Pagora.Ui

// A staff member in the about grid: a round photo, the name, the role in Persian and in English,
// on a gradient card. Cards grow from half size and fade in, each column a little later.
Item {
    id: root

    required property string img
    required property string name
    required property string roll
    required property string enRoll
    required property string portrait
    required property int index
    // The grid's column count: the card's column sets when it appears.
    property int columns: 1
    readonly property int column: root.index % Math.max(1, root.columns)

    Rectangle {
        id: card
        anchors.fill: parent
        anchors.margins: 5
        radius: 10
        opacity: 0
        scale: 0.5
        gradient: Gradient {
            GradientStop { position: 0; color: PgColors.primary }
            GradientStop { position: 1; color: "#EF9302" }
        }

        SequentialAnimation {
            running: true
            PauseAnimation { duration: root.column * 60 }
            ParallelAnimation {
                NumberAnimation { target: card; property: "opacity"; to: 1; duration: 375; easing.type: Easing.OutCubic }
                NumberAnimation { target: card; property: "scale"; to: 1; duration: 375; easing.type: Easing.OutCubic }
            }
        }

        Column {
            anchors.centerIn: parent
            width: parent.width - 12
            spacing: 4

            Item {
                id: photoFrame
                anchors.horizontalCenter: parent.horizontalCenter
                width: 80
                height: 80
                layer.enabled: true
                layer.effect: OpacityMask {
                    maskSource: Rectangle { width: photoFrame.width; height: photoFrame.height; radius: photoFrame.width / 2 }
                }
                Image {
                    id: photo
                    anchors.fill: parent
                    source: CoverCache.sourceForUrl(root.img)
                    sourceSize.width: 160
                    sourceSize.height: 160
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    visible: status === Image.Ready
                }
                // Our drawing of the member while the photo is not there.
                Image {
                    anchors.fill: parent
                    source: root.portrait
                    sourceSize.width: 160
                    sourceSize.height: 160
                    visible: photo.status !== Image.Ready
                }
            }
            Text {
                width: parent.width
                text: root.name
                color: "white"
                font.family: PgColors.fontFamily
                font.pixelSize: 12
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                text: root.roll
                color: "white"
                font.family: PgColors.fontFamily
                font.pixelSize: 11
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                text: root.enRoll
                color: "white"
                font.family: PgColors.fontFamily
                font.pixelSize: 11
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
            }
        }
    }
}
