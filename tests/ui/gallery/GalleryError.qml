import QtQuick
import QtQuick.Controls
import Pagora.Ui

ErrorList {
    anchors.fill: parent
    Column {
        spacing: 10
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "ارتباط با سرور برقرار نشد"
            font.family: PgColors.fontFamily
            font.pixelSize: 14
            color: PgColors.textColor
        }
        CustomButton { anchors.horizontalCenter: parent.horizontalCenter; text: "تلاش مجدد"; width: 160 }
    }
}
