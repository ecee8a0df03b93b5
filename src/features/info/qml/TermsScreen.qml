import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Pagora.Shell as Shell
import Pagora.Ui

// The store's terms: a header in the primary colour that folds into a bar as the text scrolls,
// then one justified text with three titled sections. Pushed over the current screen; back pops it.
Page {
    id: page
    objectName: "termsScreen"

    readonly property int expandedHeight: 239
    readonly property int barHeight: 65
    // How far the header has folded: 0 open, 1 a bar.
    readonly property real folded: Math.max(0, Math.min(1, flick.contentY / (expandedHeight - barHeight)))

    background: Rectangle { color: PgColors.backgroundColor }

    readonly property var sections: [
        { title: "",
          text: "پاگورا برای آن که کتاب درست را به دست خواننده برساند و کتابخانه او را روی همه دستگاه هایش یکسان نگه دارد، اندکی از اطلاعات او را نگه می دارد. این صفحه می گوید چه چیزی و چرا نگه داشته می شود و چگونه از آن محافظت می کنیم." },
        { title: "شرایط استفاده :",
          text: "برای ساختن حساب کاربری، شماره همراهی که با کد تایید شده باشد و نام و نام خانوادگی لازم است. کلمه عبور به صورت رمزنگاری شده نگه داشته می شود و هیچ یک از همکاران پاگورا نمی تواند آن را ببیند یا بازیابی کند. برنامه های پاگورا رایگان هستند و دو بخش دارند: فروشگاه، برای خرید یا کرایه کتاب الکترونیکی، و کتابخانه، برای مطالعه کتاب هایی که در اختیار دارید. کتاب ها در قالب ویژه پاگورا عرضه می شوند و به صورت PDF یا ePub در دسترس نیستند." },
        { title: "خط مشی رازداری :",
          text: "برخی اطلاعات نمایه مانند نشانی ایمیل اختیاری است و برخی مانند نشانی پستی تنها برای ارسال کتاب های چاپی خواسته می شود. این اطلاعات جز به حکم قانون در اختیار هیچ وب سایت یا سازمان دیگری قرار نمی گیرد. جزئیات مطالعه شما تنها برای بهتر کردن تجربه یادگیری به کار می رود و یادداشت ها و نشانه گذاری های شما فقط با رضایت خودتان با دیگر اعضا به اشتراک گذاشته می شود. محتوایی که کاربران می فرستند ممکن است برای رعایت قانون ویرایش شود و اگر مجرمانه باشد، برای پیگیری قانونی به کار رود." },
        { title: "توضیح ویژه در مورد امنیت ناشران :",
          text: "پاگورا محتوای هر ناشر را بر پایه قراردادی که با او بسته است نگه داری و عرضه می کند. کتاب ها تنها در قالب ویژه پاگورا و برای خواندن در برنامه خود پاگورا در دسترس خریداران قرار می گیرند و امکان برداشتن متن کامل کتاب از برنامه فراهم نیست." }
    ]

    Flickable {
        id: flick
        objectName: "termsText"
        anchors.fill: parent
        contentHeight: page.expandedHeight + body.implicitHeight + 40
        boundsBehavior: Flickable.DragOverBounds

        ColumnLayout {
            id: body
            y: page.expandedHeight + 20
            x: 20
            width: flick.width - 40
            spacing: 14

            Repeater {
                model: page.sections
                ColumnLayout {
                    required property var modelData
                    Layout.fillWidth: true
                    spacing: 6
                    Text {
                        Layout.fillWidth: true
                        visible: modelData.title.length > 0
                        text: modelData.title
                        color: PgColors.textColor
                        font.family: PgColors.fontFamily
                        font.pixelSize: 13
                        font.bold: true
                    }
                    Text {
                        Layout.fillWidth: true
                        text: modelData.text
                        color: PgColors.textColor
                        font.family: PgColors.fontFamily
                        font.pixelSize: 12
                        lineHeight: 1.2
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignJustify
                    }
                }
            }
        }
    }

    // The header: open at the top, a bar once the text has moved up under it.
    Rectangle {
        id: header
        objectName: "termsHeader"
        anchors.left: parent.left
        anchors.right: parent.right
        height: Math.max(page.barHeight, page.expandedHeight - Math.max(0, flick.contentY))
                + Math.max(0, -flick.contentY)
        color: PgColors.primary
        clip: true

        // The picture grows a little when the page is pulled past its top.
        IconImage {
            anchors.centerIn: parent
            anchors.verticalCenterOffset: -10
            source: "qrc:/assets/images/pagora.svg"
            sourceSize.width: 90
            sourceSize.height: 90
            color: "white"
            opacity: 1 - page.folded
            scale: 1 + Math.max(0, -flick.contentY) / 200
        }

        Text {
            objectName: "termsTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 20
            text: Shell.Translate.translate("Terms")
            color: "white"
            font.family: PgColors.fontFamily
            font.pixelSize: 16
            font.bold: true
        }

        CustomBackButton {
            icon.color: "white"
        }
    }
}
