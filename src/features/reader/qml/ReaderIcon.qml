import QtQuick
import Pagora.Features
import QtQuick.Controls.impl

// A tinted icon from the client's icon set that takes no input.
IconImage {
    id: root

    property string glyph: ""
    property real size: 24

    width: size
    height: size
    sourceSize.width: size
    sourceSize.height: size
    source: glyph.length > 0 ? "qrc:/assets/icons/" + glyph + ".svg" : ""
}
