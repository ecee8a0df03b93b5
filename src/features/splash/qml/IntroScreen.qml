import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Pagora.Shell
import Pagora.Ui
import Pagora.Features

// Four pages that introduce the client on its first start; "Skip" and "ورود" end them for good.
Page {
    id: page
    objectName: "introScreen"

    background: Rectangle { color: PgColors.backgroundColor }

    // Given by the route; the swipe view tells it which page shows.
    required property IntroController controller
    Binding {
        target: page.controller
        property: "currentPage"
        value: view.currentIndex
    }

    readonly property var pages: [
        { animation: "assets/images/intro/book.json",
          title: "اپلیکیشن مطالعه و یادگیری الکترونیکی",
          text: "تمایز پاگورا، امکان جستجوی کلیدواژهها در محتوای کتاب هاست" },
        { animation: "assets/images/intro/vitrine.json",
          title: "کتاب های درسی از ناشران دانشگاهی",
          text: "امکان کرایه کتاب الکترونیکی برای یک ترم و یا حتی خرید کتاب + ایبوک رایگان" },
        { animation: "assets/images/intro/library.json",
          title: "کتابخانه و محیط مطالعه الکترونیکی",
          text: "ایبوک های خود را در کتابخانه الکترونیکی خود دریافت، مطالعه و از قابلیتهای ویژه آن استفاده کنید." },
        { animation: "assets/images/intro/profile.json",
          title: "اطلاعات حساب کاربری",
          text: "با تکمیل اطلاعات خود در قسمت پروفایل از پیشنهادات شگفت انگیز ما باخبر شوید" }
    ]

    SwipeView {
        id: view
        objectName: "introPages"
        anchors.fill: parent
        anchors.bottomMargin: 90
        // The pages run left to right whatever the layout direction.
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true

        Repeater {
            model: page.pages
            Item {
                required property var modelData
                required property int index
                ColumnLayout {
                    anchors.centerIn: parent
                    width: Math.min(470, page.width - 48)
                    spacing: 16
                    DecorAnimation {
                        objectName: "introAnimation" + index
                        asset: modelData.animation
                        running: view.currentIndex === index
                        Layout.alignment: Qt.AlignHCenter
                        Layout.preferredWidth: 220
                        Layout.preferredHeight: 220
                    }
                    Text {
                        Layout.fillWidth: true
                        text: modelData.title
                        color: PgColors.textColor
                        font.family: PgColors.fontFamily
                        font.pixelSize: 24
                        font.bold: true
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                    }
                    Text {
                        Layout.fillWidth: true
                        text: modelData.text
                        color: PgColors.white_greyN_color
                        font.family: PgColors.fontFamily
                        font.pixelSize: 14
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        lineHeight: 1.3
                    }
                }
            }
        }
    }

    Item {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 90
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true

        Button {
            objectName: "introSkip"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            flat: true
            text: "Skip"
            font.pixelSize: 14
            font.capitalization: Font.MixedCase
            Material.foreground: PgColors.white_greyN_color
            visible: !page.controller.isLastPage
            onClicked: page.controller.setFirstTime()
        }

        Row {
            objectName: "introDots"
            anchors.centerIn: parent
            spacing: 6
            Repeater {
                model: 4
                Rectangle {
                    required property int index
                    width: index === view.currentIndex ? 22 : 10
                    height: 10
                    radius: 5
                    // Black on the light page; on the dark one the same marks in white, or they would vanish.
                    color: index === view.currentIndex ? PgColors.primary : PgColors.primaryColorLightRev(0.45, 1)
                    Behavior on width { NumberAnimation { duration: 200 } }
                }
            }
        }

        // The forward arrow: an orange disc with a white arrow, drawn here so both themes show it alike.
        AbstractButton {
            id: nextButton
            objectName: "introNext"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 52
            height: 52
            visible: !page.controller.isLastPage
            hoverEnabled: true
            onClicked: view.incrementCurrentIndex()
            background: Rectangle {
                radius: width / 2
                color: PgColors.primary
                Rectangle {
                    anchors.fill: parent
                    radius: parent.radius
                    color: "white"
                    opacity: nextButton.down ? 0.2 : (nextButton.hovered ? 0.1 : 0)
                }
            }
            contentItem: IconImage {
                // Forward points the way a reader reads: to the left in a right-to-left client
                // (this bar itself is not mirrored, so the glyph follows the application).
                source: Application.layoutDirection === Qt.RightToLeft ? "qrc:/assets/icons/arrow_back.svg"
                                                                          : "qrc:/assets/icons/arrow_forward.svg"
                sourceSize.width: 24
                sourceSize.height: 24
                color: "white"
                fillMode: Image.Pad
            }
        }

        CustomButton {
            objectName: "introEnter"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            visible: page.controller.isLastPage
            width: 120
            text: "ورود"
            fontSize: 16
            font.weight: Font.DemiBold
            onActivated: page.controller.setFirstTime()
        }
    }
}
