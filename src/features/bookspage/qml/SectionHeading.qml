import QtQuick
import Pagora.Ui

// The heading above a part of the book page.
Text {
    color: PgColors.textColor
    font.family: PgColors.fontFamily
    font.pixelSize: 15
    font.bold: true
    topPadding: 8
}
