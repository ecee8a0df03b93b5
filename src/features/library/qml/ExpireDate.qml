import QtQuick
import QtQuick.Controls.impl
import Pagora.Shell as Shell
import Pagora.Ui

// The days left of a rental on a black chip; negative once it has ended. Icon and text sizes
// follow the chip's width.
Rectangle {
    id: chip
    objectName: "expireDate"

    property int days: 0

    readonly property var sizes: width < 40 ? [15, 12.5] : width < 200 ? [18, 13] : width < 300 ? [19, 20]
                               : width < 400 ? [20, 22] : width < 500 ? [25, 30] : width < 800 ? [28, 32] : [30, 35]

    width: 100
    height: 30
    radius: 14
    color: "black"

    Row {
        anchors.centerIn: parent
        spacing: 4
        opacity: 0.9

        IconImage {
            anchors.verticalCenter: parent.verticalCenter
            width: chip.sizes[0]
            height: chip.sizes[0]
            sourceSize.width: chip.sizes[0]
            sourceSize.height: chip.sizes[0]
            source: "qrc:/assets/icons/clock.svg"
            color: "white"
        }
        Text {
            objectName: "expireDays"
            anchors.verticalCenter: parent.verticalCenter
            // A lone minus takes the line's right-to-left direction and lands after the digits
            // ("1-"): a left-to-right mark keeps it in front of them, where a number's sign is read.
            text: chip.days < 0 ? "\u200E-" + (-chip.days) : String(chip.days)
            color: "white"
            font.family: PgColors.fontFamily
            font.pixelSize: chip.sizes[1]
            font.weight: Font.Medium
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: -3
            text: Shell.Translate.translate("Day")
            color: "white"
            font.family: PgColors.fontFamily
            font.pixelSize: chip.sizes[1]
        }
    }
}
