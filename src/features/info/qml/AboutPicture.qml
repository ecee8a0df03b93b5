import QtQuick
import QtQuick.Layouts

// One of the about screen's pictures, centred.
Image {
    Layout.alignment: Qt.AlignHCenter
    Layout.preferredWidth: Math.min(320, parent ? parent.width : 320)
    Layout.preferredHeight: Layout.preferredWidth * 0.6
    sourceSize.width: 640
    fillMode: Image.PreserveAspectFit
    asynchronous: true
}
