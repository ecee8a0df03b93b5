import QtQuick
import Pagora.Features
import QtQuick.Controls
import Pagora.Ui

// One tool of the side toolbar: its icon and, for some, a one-line label under it.
AbstractButton {
    id: root

    required property ReaderController controller
    required property string name
    property bool wide: true
    // Inside the menu pop-up: white, with a black icon when selected.
    property bool inPopup: false
    readonly property bool selected: {
        // What the answer depends on, so the binding follows it.
        const state = [controller.view.selectedToolbar, controller.selection.selectionType,
                       controller.selection.disableGestures, controller.selection.canPan]
        return state.length > 0 && controller.selection.checkSelected(name)
    }
    readonly property var icons: ({
        "highlight": "highlight", "underline": "underline", "paging": "book_open", "search": "search",
        "bookmark": "bookmark", "text": "note", "zoom": "zoom_in", "menu": "toc", "annotations": "notebook"
    })
    readonly property var labels: ({ "highlight": "هایلایت", "paging": "ابزار", "search": "جستجو", "text": "یادداشت" })
    readonly property string label: labels[name] || ""
    // What a screen reader says for each tool, labelled or not.
    readonly property var spokenNames: ({
        "highlight": "هایلایت", "underline": "زیرخط", "paging": "ابزار صفحه‌ها", "search": "جستجو",
        "bookmark": "نشانه‌ها", "text": "یادداشت", "zoom": "بزرگنمایی", "menu": "فهرست مطالب",
        "annotations": "یادداشت‌ها و نشانه‌گذاری‌ها"
    })
    readonly property color tint: inPopup ? (selected ? "black" : "white")
                                          : (selected ? PgColors.primary : PgColors.textOnBackgroundColor)

    objectName: "tool_" + name
    width: wide ? 45 : 50
    height: wide ? 45 : 50
    hoverEnabled: true
    // Tab reaches it; a click leaves the keyboard with the page.
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Button
    Accessible.name: spokenNames[name] || name
    Accessible.checkable: true
    Accessible.checked: selected

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            root.clicked()
            event.accepted = true
        }
    }

    FocusRing {
        target: root
        shown: root.visualFocus
        ringColor: root.inPopup ? "white" : PgColors.primary
    }

    background: Rectangle {
        radius: 6
        color: root.hovered ? PgColors.primaryColor(0.2) : "transparent"
    }
    contentItem: Column {
        spacing: 1
        topPadding: root.label.length > 0 ? 4 : (root.height - 24) / 2
        ReaderIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            glyph: root.icons[root.name] || ""
            size: root.label.length > 0 ? 20 : 24
            color: root.tint
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: root.width - 2
            visible: root.label.length > 0
            text: root.label
            color: root.tint
            font.family: PgColors.fontFamily
            font.pixelSize: 10
            minimumPixelSize: 7
            fontSizeMode: Text.HorizontalFit
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideNone
        }
    }
}
