import QtQuick
import QtQuick.Controls
import Pagora.Ui

// Every shared widget on one page, for screenshots (pagora-qmlshot) and the widget test.
Flickable {
    id: page
    contentHeight: column.height + 40
    clip: true

    Column {
        id: column
        width: page.width - 32
        x: 16
        y: 16
        spacing: 14

        Text {
            text: "پاگورا — نمونه اجزای مشترک 0123456789"
            font.family: PgColors.fontFamily
            font.pixelSize: 17
            color: PgColors.textColor
        }
        Text {
            text: "IranSans: 0123456789 — ۰۱۲۳۴۵۶۷۸۹ — Latin text"
            font.family: PgColors.textFontFamily
            font.pixelSize: 14
            color: PgColors.textColor
        }

        Row {
            spacing: 16
            CustomButton { objectName: "galleryButton"; text: "ورود"; width: 160 }
            CustomButton { objectName: "galleryButtonLoading"; text: "ورود"; loading: true; width: 120 }
            CustomButton { objectName: "galleryButtonDisabled"; text: "غیرفعال"; enabled: false; width: 120 }
        }

        Row {
            spacing: 20
            AppLoading { objectName: "galleryAppLoading" }
            AppLoading { size: 20; color: PgColors.white_black_color }
            ImageLoading { objectName: "galleryImageLoading" }
            AppLoadingSearch { objectName: "galleryAppLoadingSearch" }
            NetworkImage { objectName: "galleryNetworkImage"; address: "" }
            Rectangle {
                width: 44; height: 44; radius: 7; color: "black"
                LoadingBookWhite { anchors.centerIn: parent }
            }
        }

        Item {
            width: parent.width
            height: 60
            Rectangle { anchors.fill: parent; color: PgColors.bottomNavColor; radius: 7 }
            CustomBackButton { objectName: "galleryBack"; popsRoute: false }
            CancelButton { objectName: "galleryCancel" }
        }

        LabeledTextField {
            objectName: "galleryField"
            width: parent.width
            label: "نام و نام خانوادگی"
            initialText: "سارا محمدی"
        }
        LabeledTextField {
            objectName: "galleryFieldDisabled"
            width: parent.width
            label: "شماره موبایل"
            initialText: "09120000000"
            fieldEnabled: false
        }
        LabeledTextField {
            objectName: "galleryArea"
            width: parent.width
            label: "آدرس"
            maxLines: 3
            initialText: "تهران، خیابان انقلاب"
        }

        Row {
            spacing: 10
            Repeater {
                model: ["", "covers/missing.jpg"]
                Books {
                    required property string modelData
                    path: modelData
                    columns: AppConfig.coverColumns(page.width)
                    availableWidth: page.width
                    width: Math.min(implicitWidth, 120)
                    height: width * 8 / 5
                }
            }
            CachImage { path: ""; width: 75; height: 120 }
        }

        Rectangle {
            width: parent.width
            height: 220
            color: "transparent"
            border.color: PgColors.dividerColor
            ListLoading { objectName: "galleryListLoading"; anchors.fill: parent; anchors.margins: 1; rows: 3; rowHeight: 60 }
        }

        Row {
            spacing: 6
            Repeater {
                model: [50, 100, 200, 300, 350, 400, 500, 600, 700, 800, 850, 900]
                Rectangle {
                    required property int modelData
                    width: 28; height: 28; radius: 4
                    color: PgColors.grey(modelData)
                }
            }
        }
        Row {
            spacing: 6
            Repeater {
                model: [PgColors.primary, PgColors.primaryLightColor, PgColors.white_primary_Color,
                        PgColors.white_grey_color, PgColors.white_black_color, PgColors.white_greyN_color,
                        PgColors.primaryColorLightRev(), PgColors.primaryColorDarkRev(),
                        PgColors.greyN_color(800, 100), PgColors.greyN_color(850, 300)]
                Rectangle {
                    required property color modelData
                    width: 28; height: 28; radius: 14
                    color: modelData
                    border.color: PgColors.dividerColor
                }
            }
        }

        Item {
            width: parent.width
            height: 70
            Toast { objectName: "galleryToast"; text: "پیام کوتاه برای کاربر"; shown: true; anchors.bottomMargin: 10 }
        }
    }
}
