import QtQuick
import QtQuick.Controls

// The way back out of the sign-in forms, in the top corner. Place it as a child of the screen: it
// anchors itself 10 from the top and the leading side. Use onClicked.
ToolButton {
    id: root
    objectName: "cancelButton"

    property real size: 24

    // At the leading top corner, pointing back: for a right-to-left reader that is the right
    // corner and an arrow to the right (the anchors and the glyph both follow the layout).
    anchors.top: parent ? parent.top : undefined
    anchors.left: parent ? parent.left : undefined
    anchors.topMargin: 10
    anchors.leftMargin: 10
    icon.source: mirrored ? "qrc:/assets/icons/arrow_forward.svg" : "qrc:/assets/icons/arrow_back.svg"
    icon.width: size
    icon.height: size
    icon.color: PgColors.primaryColorLightRev(0.7)
    Accessible.name: "cancel"
}
