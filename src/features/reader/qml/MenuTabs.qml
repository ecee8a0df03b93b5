import QtQuick
import Pagora.Features
import Pagora.Ui

// The open reader menu: contents, bookmarks, annotations or (wide layout only) search.
Item {
    id: root

    required property ReaderController controller
    required property bool wide
    readonly property int tab: controller.view.menuTabIndex

    TocTab {
        anchors.fill: parent
        visible: root.tab === 0
        controller: root.controller
        wide: root.wide
    }
    BookmarksTab {
        anchors.fill: parent
        visible: root.tab === 1
        controller: root.controller
        wide: root.wide
    }
    AnnotationsTab {
        anchors.fill: parent
        visible: root.tab === 2
        controller: root.controller
        wide: root.wide
    }
    SearchTab {
        anchors.fill: parent
        visible: root.tab === 3 && root.wide
        controller: root.controller
        wide: root.wide
    }
}
