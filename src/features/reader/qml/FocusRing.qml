import QtQuick
import Pagora.Features
import Pagora.Ui

// The ring around the reader control that has the keyboard, so someone driving the reader by
// keyboard alone sees where they are. Controls show it only for focus that came from the keyboard.
Rectangle {
    id: root

    required property Item target
    property bool shown: target.activeFocus
    property real inset: -2
    // White where the control sits on the primary colour (the app bar, the paging pill).
    property color ringColor: PgColors.primary

    x: inset
    y: inset
    width: target.width - 2 * inset
    height: target.height - 2 * inset
    z: 10
    radius: 6
    color: "transparent"
    border.width: 2
    border.color: ringColor
    visible: shown
}
