import QtQuick
import Pagora.Features
import Pagora.Ui

// The page number between "previous" and "next" on a pill of the primary colour. Upright in the
// wide layout; flat in the narrow one, with the menu, bookmark and annotations buttons at its ends.
Item {
    id: root

    required property ReaderController controller
    required property bool wide
    property real length: 145
    readonly property ReaderView view: controller.view
    readonly property string pageNumber: view.persianDigits(view.toolbarPage + 1)

    signal showToolbar(string name)

    width: wide ? 40 : length
    height: wide ? 145 : 40

    Rectangle {
        anchors.fill: parent
        radius: 100
        color: PgColors.primary
    }

    component NamedButton: ReaderIconButton {
        id: named
        required property string name
        objectName: "paging_" + name
        readonly property bool selected: root.view.selectedToolbar === name
        width: 40
        height: 40
        iconSize: 21
        iconColor: selected ? PgColors.primary : PgColors.backgroundColor
        fill: selected ? PgColors.backgroundColor : "transparent"
        ringColor: "white"
        Accessible.name: ({ "menu": "فهرست مطالب", "bookmark": "نشانه‌ها", "annotations": "یادداشت‌ها و نشانه‌گذاری‌ها" })[name] || name
        Accessible.checkable: true
        Accessible.checked: selected
        onClicked: root.showToolbar(name)
    }

    component PageNumber: Item {
        width: 40
        height: 40
        Text {
            objectName: "pageNumber"
            Accessible.name: "صفحهٔ " + root.pageNumber
            anchors.centerIn: parent
            text: root.pageNumber
            color: "white"
            font.pixelSize: 17
            font.family: PgColors.fontFamily
        }
    }

    Column {
        visible: root.wide
        anchors.centerIn: parent
        spacing: 12
        ReaderIconButton {
            objectName: "pagingPrev"
            iconName: "arrow_up"
            ringColor: "white"
            Accessible.name: "صفحهٔ قبل"
            onClicked: root.view.goPrev()
        }
        PageNumber {}
        ReaderIconButton {
            objectName: "pagingNext"
            iconName: "arrow_down"
            ringColor: "white"
            Accessible.name: "صفحهٔ بعد"
            onClicked: root.view.goNext()
        }
    }

    // Right to left: menu and bookmark at the left end, next ← number → previous in the middle,
    // annotations at the right end.
    // Laid from the right, so Tab meets the buttons in reading order too.
    Row {
        id: flat
        visible: !root.wide
        anchors.fill: parent
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        layoutDirection: Qt.RightToLeft
        readonly property bool roomy: root.length > 450
        readonly property real groups: 80 + 120 + 40
        readonly property real gap: roomy ? (width - groups) / 2 : (width - groups) / 4
        rightPadding: roomy ? 0 : gap
        spacing: gap

        NamedButton { name: "annotations"; iconName: "notebook" }
        Row {
            layoutDirection: Qt.RightToLeft
            ReaderIconButton {
                objectName: "pagingPrevFlat"
                iconName: "arrow_forward"
                ringColor: "white"
                Accessible.name: "صفحهٔ قبل"
                onClicked: root.view.goPrev()
            }
            PageNumber {}
            ReaderIconButton {
                objectName: "pagingNextFlat"
                iconName: "arrow_back"
                ringColor: "white"
                Accessible.name: "صفحهٔ بعد"
                onClicked: root.view.goNext()
            }
        }
        Row {
            layoutDirection: Qt.RightToLeft
            NamedButton { name: "bookmark"; iconName: "bookmark" }
            NamedButton { name: "menu"; iconName: "menu" }
        }
    }
}
