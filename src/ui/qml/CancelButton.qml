import QtQuick
import QtQuick.Controls

// The forward-arrow button in the top corner of the sign-in forms. Place it as a child of the
// screen: it anchors itself 10 from the top and the end side. Use onClicked.
ToolButton {
    id: root
    objectName: "cancelButton"

    property real size: 24

    anchors.top: parent ? parent.top : undefined
    anchors.right: parent ? parent.right : undefined
    anchors.topMargin: 10
    anchors.rightMargin: 10
    // "Forward" follows the reading direction: it points left when the layout is mirrored.
    icon.source: mirrored ? "qrc:/assets/icons/arrow_back.svg" : "qrc:/assets/icons/arrow_forward.svg"
    icon.width: size
    icon.height: size
    icon.color: PgColors.primaryColorLightRev(0.7)
    Accessible.name: "cancel"
}
