import QtQuick
import QtQuick.Controls

// A label over a filled text field (profile editor, checkout). 44 high, or 100 high for three
// lines. `text` starts as `initialText`; `edited(text)` reports every change the user makes.
Column {
    id: root
    objectName: "labeledTextField"

    property string label: ""
    property string initialText: ""
    property int maxLines: 1
    property bool fieldEnabled: true
    property int inputMethodHints: Qt.ImhNone
    // Input filter for single-line fields (e.g. a RegularExpressionValidator for digits).
    property var validator: null
    property string placeholderText: ""
    readonly property alias text: buffer.text
    // objectName of the inner field, for tests and screens.
    property string fieldObjectName: objectName + "Field"

    signal edited(string text)

    // The edit buffer: made from the initial text, dropped with the view.
    QtObject {
        id: buffer
        property string text: root.initialText
    }

    function setText(value) {
        buffer.text = value
    }

    spacing: 3

    Text {
        objectName: root.objectName + "Label"
        width: root.width
        text: root.label
        color: PgColors.primaryColorLightRev()
        font.family: PgColors.fontFamily
        font.pixelSize: 14
        font.bold: true
        visible: text.length > 0
    }

    Loader {
        width: root.width
        height: root.maxLines === 3 ? 100 : 44
        sourceComponent: root.maxLines > 1 ? areaComponent : fieldComponent
    }

    Component {
        id: fieldComponent
        TextField {
            objectName: root.fieldObjectName
            text: buffer.text
            enabled: root.fieldEnabled
            inputMethodHints: root.inputMethodHints
            validator: root.validator
            placeholderText: root.placeholderText
            color: "black"
            placeholderTextColor: PgColors.grey(500)
            font.family: PgColors.textFontFamily
            font.pixelSize: 12
            leftPadding: 10
            rightPadding: 10
            topPadding: 0
            bottomPadding: 0
            verticalAlignment: TextInput.AlignVCenter
            selectByMouse: true
            onTextEdited: {
                buffer.text = text
                root.edited(text)
            }
            background: Rectangle {
                radius: 7
                color: parent.enabled ? "white" : PgColors.grey(100)
                border.width: parent.activeFocus ? 2 : 1
                border.color: parent.activeFocus ? PgColors.primary : PgColors.grey(500)
            }
        }
    }

    Component {
        id: areaComponent
        ScrollView {
            TextArea {
                objectName: root.fieldObjectName
                text: buffer.text
                enabled: root.fieldEnabled
                inputMethodHints: root.inputMethodHints
                placeholderText: root.placeholderText
                color: "black"
                placeholderTextColor: PgColors.grey(500)
                font.family: PgColors.textFontFamily
                font.pixelSize: 12
                leftPadding: 10
                rightPadding: 10
                topPadding: 10
                bottomPadding: 10
                wrapMode: TextEdit.Wrap
                selectByMouse: true
                onTextChanged: {
                    if (text !== buffer.text) {
                        buffer.text = text
                        root.edited(text)
                    }
                }
                background: Rectangle {
                    radius: 7
                    color: parent.enabled ? "white" : PgColors.grey(100)
                    border.width: parent.activeFocus ? 2 : 1
                    border.color: parent.activeFocus ? PgColors.primary : PgColors.grey(500)
                }
            }
        }
    }
}
