import QtQuick
import Pagora.Features
import QtQuick.Controls
import QtQuick.Controls.Material
import Pagora.Ui

// One row of a reader menu: a leading mark, the title and the page number, on a rounded card.
ItemDelegate {
    id: root

    property string leadingText: ""
    property string leadingIcon: ""
    property color leadingColor: textTint
    property string title: ""
    property string richTitle: ""
    property string trailingText: ""
    property string trailingIcon: ""
    property bool current: false
    property real titleSize: 14
    property int titleLines: 1
    readonly property color textTint: current ? PgColors.primary : PgColors.white_black_color

    // Said as its title (the plain text of a search hit) and its page.
    Accessible.name: {
        const plain = root.richTitle.length > 0 ? root.richTitle.replace(/<[^>]*>/g, "") : root.title
        const page = root.trailingText.length > 0 ? root.trailingText : root.leadingText
        return page.length > 0 ? plain + "، " + page : plain
    }
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            root.clicked()
            event.accepted = true
        }
    }

    FocusRing {
        target: root
        shown: root.visualFocus
        inset: 1
    }

    width: ListView.view ? ListView.view.width : 260
    height: Math.max(48, titleText.implicitHeight + 16)
    padding: 8
    background: Rectangle { radius: 7; color: PgColors.cardColor }

    contentItem: Row {
        spacing: 8
        layoutDirection: Qt.RightToLeft
        LayoutMirroring.enabled: false
        Text {
            visible: root.leadingText.length > 0
            anchors.verticalCenter: parent.verticalCenter
            text: root.leadingText
            color: root.textTint
            font.family: PgColors.fontFamily
            font.pixelSize: 14
        }
        ReaderIcon {
            visible: root.leadingIcon.length > 0
            anchors.verticalCenter: parent.verticalCenter
            glyph: root.leadingIcon
            size: 22
            color: root.leadingColor
        }
        Text {
            id: titleText
            anchors.verticalCenter: parent.verticalCenter
            width: root.availableWidth - 90
            text: root.richTitle.length > 0 ? root.richTitle : root.title
            textFormat: root.richTitle.length > 0 ? Text.RichText : Text.PlainText
            color: root.textTint
            font.family: PgColors.textFontFamily
            font.pixelSize: root.titleSize
            font.wordSpacing: root.richTitle.length > 0 ? 1 : 0
            horizontalAlignment: Text.AlignRight
            wrapMode: Text.Wrap
            maximumLineCount: root.titleLines
            elide: Text.ElideLeft
        }
        Text {
            visible: root.trailingText.length > 0
            anchors.verticalCenter: parent.verticalCenter
            text: root.trailingText
            color: root.textTint
            font.family: PgColors.fontFamily
            font.pixelSize: 13
        }
        ReaderIcon {
            visible: root.trailingIcon.length > 0
            anchors.verticalCenter: parent.verticalCenter
            glyph: root.trailingIcon
            size: 20
            color: root.textTint
        }
    }
}
