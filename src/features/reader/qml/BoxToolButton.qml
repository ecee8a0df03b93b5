import QtQuick
import Pagora.Features
import QtQuick.Controls

// A button of the annotation or note box: the icon in the selection colour, or black on that
// colour while active.
ReaderIconButton {
    id: root

    required property color tint
    property bool active: false

    width: 40
    height: 40
    iconSize: 24
    radius: 8
    iconColor: active ? Qt.rgba(0, 0, 0, 0.87) : Qt.rgba(tint.r, tint.g, tint.b, 0.95)
    fill: active ? Qt.rgba(tint.r, tint.g, tint.b, 0.95) : "transparent"
}
