import QtQuick
import Qt5Compat.GraphicalEffects
import Pagora.Ui

// A round picture with a white ring: the given source, or the avatar picture when there is none
// or it does not load.
Item {
    id: root
    objectName: "profileAvatar"

    property url source: ""
    property int ring: 3
    readonly property bool showsFallback: String(root.source) === "" || picture.status === Image.Error

    signal clicked()

    implicitWidth: 120
    implicitHeight: 120

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "white"
    }

    Item {
        id: face
        anchors.fill: parent
        anchors.margins: root.ring
        // The round cut needs a graphics API; the software renderer shows the square picture.
        layer.enabled: face.GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                width: face.width
                height: face.height
                radius: width / 2
            }
        }

        Image {
            id: picture
            anchors.fill: parent
            source: root.source
            sourceSize.width: root.width * 2
            sourceSize.height: root.height * 2
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            visible: !root.showsFallback && status === Image.Ready
        }
        Image {
            objectName: "profileAvatarFallback"
            anchors.fill: parent
            source: "qrc:/assets/images/avatar.png"
            fillMode: Image.PreserveAspectCrop
            visible: root.showsFallback || picture.status !== Image.Ready
        }
        AppLoading {
            anchors.centerIn: parent
            size: 24
            visible: !root.showsFallback && picture.status === Image.Loading
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
