import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pagora.Features
import Pagora.Ui

// Who runs the store: pictures and four text blocks on gradients, and between the third and the
// fourth a white box with the staff grid and a paragraph on the store's coverage.
InfoFrame {
    id: page
    objectName: "aboutUsScreen"
    titleKey: "AboutUs"

    required property AboutUsController controller
    readonly property int columns: page.controller.columnsFor(page.width)

    readonly property var blocks: [
        "پاگورا سکویی برای خرید، کرایه و مطالعه کتاب های الکترونیکی دانشگاهی است که به شرکت دانش افزار پاگورا، ثبت شده به شماره ۴۸۲۱۵۷ در اداره ثبت شرکت های تهران، تعلق دارد. همه کتاب های این فروشگاه با قرارداد رسمی از ناشران گرفته می شوند.",
        "کار ما ساختن ابزار یادگیری و مطالعه است: برنامه هایی که دانشجو، استاد و متخصص بتوانند با آن ها کتاب را در هر دستگاهی بخوانند، روی آن یادداشت بگذارند، بخش های مهم را نشانه کنند و در متن کتاب جست وجو کنند.",
        "هدف ما این است که کاربر کتاب درست را ساده و ارزان پیدا کند و همیشه همراه داشته باشد، و همکاران ما در محیطی کار کنند که یادگیری و ساختن در آن ارزش است. هر پیشنهاد کاربران در برنامه های بعدی ما دیده می شود.",
        "امروز می کوشیم دانشجویانی را که مطالعه الکترونیکی را برگزیده اند با ناشرانی که کتاب خود را به صورت الکترونیکی می فروشند به هم برسانیم، تا کتاب دانشگاهی زودتر، ارزان تر و بدون کاغذ به دست خواننده برسد."
    ]

    ColumnLayout {
        width: parent.width
        spacing: 20

        AboutPicture { source: "qrc:/assets/images/about/about_books.svg" }
        AboutBlock { objectName: "aboutBlock1"; text: page.blocks[0]; blue: true }
        AboutPicture { source: "qrc:/assets/images/about/about_device.svg" }
        AboutBlock { objectName: "aboutBlock2"; text: page.blocks[1]; blue: false }
        AboutPicture { source: "qrc:/assets/images/about/about_team.svg" }
        AboutBlock { objectName: "aboutBlock3"; text: page.blocks[2]; blue: true }

        // The staff and the coverage paragraph.
        Rectangle {
            objectName: "aboutStaffBox"
            Layout.fillWidth: true
            Layout.preferredHeight: 1350
            radius: 10
            color: "white"

            GridView {
                id: staff
                objectName: "aboutStaffGrid"
                x: 10
                y: 10
                width: parent.width - 20
                height: Math.min(contentHeight, parent.height - coverage.implicitHeight - 40)
                interactive: false
                model: page.controller.staffList
                readonly property int columns: page.columns
                cellWidth: width / columns
                cellHeight: 190
                delegate: StaffCard {
                    width: staff.cellWidth
                    height: staff.cellHeight
                    columns: staff.columns
                }
            }

            Text {
                id: coverage
                objectName: "aboutCoverage"
                anchors.top: staff.bottom
                anchors.topMargin: 16
                x: 15
                width: parent.width - 30
                text: "کتابخانه پاگورا امروز بیشتر کتاب های درسی رشته های فنی و مهندسی، علوم پایه، علوم انسانی و پزشکی دانشگاه های کشور را در بر می گیرد و هر ترم با همکاری ناشران تازه و استادان، کتاب های منبع درس های بیشتری به آن افزوده می شود؛ تا آن روز که دانشجوی هر شهری همه کتاب های درسی خود را در یک جا بیابد."
                color: "black"
                font.family: PgColors.fontFamily
                font.pixelSize: 12
                lineHeight: 1.3
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignJustify
            }
        }

        AboutBlock { objectName: "aboutBlock4"; text: page.blocks[3]; blue: false }
        AboutPicture { source: "qrc:/assets/images/about/about_goal.svg" }
    }
}
