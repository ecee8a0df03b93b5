import QtQuick
import QtQuick.Controls

ApplicationWindow {
    width: 680
    height: 900
    visible: true
    title: "Pagora Reader"
}
