import QtQuick
import QtQuick.Layouts
import Pagora.Ui

// A section heading of the contact screen.
Text {
    Layout.fillWidth: true
    Layout.topMargin: 10
    color: PgColors.textColor
    font.family: PgColors.fontFamily
    font.pixelSize: 15
    font.bold: true
}
