import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Pagora.Features
import Pagora.Ui

// A type-ahead field of the profile editor: typing asks the picker's suggestions; the list opens
// upwards; choosing writes the name and value through `chosen`, the clear button through
// `cleared`.
Column {
    id: root

    required property AutoCompleteProvider options
    property string label: ""
    // What the field shows (the controller's title buffer).
    property string shownText: ""

    signal chosen(string name, string value)
    signal cleared()

    spacing: 3

    Text {
        width: root.width
        text: root.label
        color: PgColors.primaryColorLightRev()
        font.family: PgColors.fontFamily
        font.pixelSize: 14
        font.bold: true
        visible: root.label.length > 0
    }

    TextField {
        id: field
        objectName: root.objectName + "Field"
        width: root.width
        height: 44
        text: root.shownText
        placeholderText: root.label.length > 0 ? root.label : "بیابید"
        color: "black"
        placeholderTextColor: PgColors.grey(500)
        font.family: PgColors.textFontFamily
        font.pixelSize: 12
        // Right to left: the text and the hint start at the right edge (the start of a line, so
        // AlignLeft, which the mirrored layout turns round), and the clear button, anchored at the
        // line's end, takes the left edge; the padding itself is not mirrored.
        leftPadding: 40
        rightPadding: 10
        topPadding: 0
        bottomPadding: 0
        verticalAlignment: TextInput.AlignVCenter
        horizontalAlignment: TextInput.AlignLeft
        selectByMouse: true
        background: Rectangle {
            radius: 7
            color: "white"
            border.width: field.activeFocus ? 2 : 1
            border.color: field.activeFocus ? PgColors.primary : PgColors.grey(500)
        }
        onTextEdited: {
            root.options.getSuggestions(field.text)
            suggestions.open()
        }
        onActiveFocusChanged: if (field.activeFocus && root.options.count === 0 && !root.options.loading) root.options.getSuggestions(field.text)

        ToolButton {
            objectName: root.objectName + "Clear"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            visible: field.text.length > 0
            icon.source: "qrc:/assets/icons/close.svg"
            icon.color: PgColors.grey(600)
            icon.width: 16
            icon.height: 16
            onClicked: {
                field.clear()
                root.options.clear()
                suggestions.close()
                root.cleared()
            }
        }

        // The suggestions, above the field.
        Popup {
            id: suggestions
            objectName: root.objectName + "Suggestions"
            y: -height - 4
            width: field.width
            height: Math.min(220, Math.max(48, list.contentHeight + 8))
            padding: 4
            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
            background: Rectangle {
                radius: 7
                color: PgColors.cardColor
                border.width: 1
                border.color: PgColors.dividerColor
            }

            ListView {
                id: list
                anchors.fill: parent
                clip: true
                model: root.options
                visible: !root.options.loading && root.options.count > 0
                delegate: ItemDelegate {
                    id: entry
                    required property string name
                    required property string value
                    required property int index
                    objectName: root.objectName + "Option" + entry.index
                    width: list.width
                    height: 40
                    text: entry.name
                    font.family: PgColors.fontFamily
                    font.pixelSize: 12
                    onClicked: {
                        field.text = entry.name
                        suggestions.close()
                        root.chosen(entry.name, entry.value)
                    }
                }
            }
            AppLoading {
                anchors.centerIn: parent
                size: 22
                visible: root.options.loading
            }
            Text {
                objectName: root.objectName + "Empty"
                anchors.centerIn: parent
                visible: !root.options.loading && root.options.count === 0
                text: "موردی یافت نشد"
                color: PgColors.textColor
                font.family: PgColors.fontFamily
                font.pixelSize: 12
            }
        }
    }
}
