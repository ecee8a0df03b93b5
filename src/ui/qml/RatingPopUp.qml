import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl

// Asks for a rating: "ثبت امتیاز" (rate), "بعدا" (later), "دیگر نمایش نده" (never) and a close
// icon that only closes the card. Bind `loading` to ProfileTabController.isLoading.
Popup {
    id: root
    objectName: "ratingPopUp"

    property bool loading: false

    signal rate()
    signal later()
    signal never()

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    dim: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    width: Math.min(400, (parent ? parent.width : 400) - 40)
    height: 320
    padding: 0

    background: Rectangle {
        radius: 10
        color: PgColors.cardColor
    }

    contentItem: Item {
        LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
        LayoutMirroring.childrenInherit: true

        ToolButton {
            objectName: "ratingClose"
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.margins: 6
            icon.source: "qrc:/assets/icons/close.svg"
            icon.color: PgColors.primaryColorLightRev(0.7, 0.7)
            onClicked: root.close()
        }

        Column {
            anchors.fill: parent
            anchors.topMargin: 30
            spacing: 0

            IconImage {
                anchors.horizontalCenter: parent.horizontalCenter
                height: 80
                width: 80
                sourceSize.width: 80
                sourceSize.height: 80
                source: "qrc:/assets/images/pagora.svg"
                color: PgColors.primaryColorLightRev()
            }

            Text {
                objectName: "ratingText"
                x: 23
                width: parent.width - 46
                topPadding: 20
                bottomPadding: 25
                text: "لطفا به اپلیکیشن ما امتیاز بدهید"
                color: PgColors.textColor
                font.family: PgColors.fontFamily
                font.pixelSize: 13
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }

            CustomButton {
                objectName: "ratingRate"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width - 46, 300)
                height: 44
                color: PgColors.primaryColorLightRev()
                textColor: PgColors.primaryColorDarkRev()
                text: "ثبت امتیاز"
                loading: root.loading
                onActivated: root.rate()
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: 10
                spacing: 25
                opacity: 0.7

                Button {
                    objectName: "ratingLater"
                    flat: true
                    text: "بعدا"
                    font.family: PgColors.fontFamily
                    font.pixelSize: 12
                    onClicked: root.later()
                }
                Button {
                    objectName: "ratingNever"
                    flat: true
                    text: "دیگر نمایش نده"
                    font.family: PgColors.fontFamily
                    font.pixelSize: 12
                    onClicked: root.never()
                }
            }
        }
    }
}
