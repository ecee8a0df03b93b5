import QtQuick
import Pagora.Features
import Pagora.Ui

// What a reader menu says when it has nothing to list.
Text {
    width: parent ? parent.width : 200
    topPadding: 35
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.Wrap
    font.family: PgColors.fontFamily
    font.pixelSize: 12
    color: PgColors.white_black_color
}
