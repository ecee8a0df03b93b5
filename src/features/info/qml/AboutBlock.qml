import QtQuick
import QtQuick.Layouts
import Pagora.Ui

// A text block of the about screen: white justified text on a blue or an orange gradient.
Rectangle {
    id: root

    property alias text: label.text
    property bool blue: true

    Layout.fillWidth: true
    implicitHeight: label.implicitHeight + 30
    radius: 10
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: root.blue ? "#1c1cee" : "#ED6921" }
        GradientStop { position: 1; color: root.blue ? "#1d1d69" : "#EF9302" }
    }

    Text {
        id: label
        x: 15
        y: 15
        width: root.width - 30
        color: "white"
        font.family: PgColors.fontFamily
        font.pixelSize: 12
        lineHeight: 1.3
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignJustify
    }
}
