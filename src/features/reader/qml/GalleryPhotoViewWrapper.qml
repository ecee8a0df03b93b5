import QtQuick
import Pagora.Features
import Pagora.Ui

// The page gallery: one page at a time, the next page to the left as a right-to-left book turns.
// The pointer goes to the selection controller, which decides between a long press, a selection
// drag, panning a zoomed page and swiping to the next page; only the swipe is played here.
Item {
    id: root
    objectName: "pageGallery"

    required property ReaderController controller
    readonly property ReaderView view: controller.view
    readonly property ReaderSelection selection: controller.selection
    readonly property int pageIndex: controller.opening.pageIndex

    signal pressed()

    clip: true

    Rectangle {
        anchors.fill: parent
        color: PgColors.textOnBackgroundColor
    }

    ListView {
        id: list
        objectName: "pageList"
        anchors.fill: parent
        // Page geometry is the page's own: nothing inside mirrors.
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        orientation: ListView.Horizontal
        layoutDirection: Qt.RightToLeft
        interactive: false
        boundsBehavior: Flickable.StopAtBounds
        // The neighbours are built, and their images decoded, before they are turned to.
        cacheBuffer: Math.max(0, width * 2)
        reuseItems: false
        model: root.controller.opening.pagesCount
        delegate: PageWidget {
            required property int index
            width: list.width
            height: list.height
            controller: root.controller
            pageIndex: index
            isCurrent: index === root.pageIndex
            onScreen: x + width > list.contentX && x < list.contentX + list.width
        }
        // Keeps the page being read in place. After a resize the pages take their new width only
        // as the list lays them out again, so the page is placed again when their total width
        // changes; placed on the width change alone, part of another page showed.
        function keepPage() {
            if (!swipeBack.running && !pointer.swiping)
                positionViewAtIndex(root.pageIndex, ListView.Beginning)
        }
        Component.onCompleted: positionViewAtIndex(root.pageIndex, ListView.Beginning)
        onWidthChanged: keepPage()
        onContentWidthChanged: keepPage()
        onCountChanged: positionViewAtIndex(root.pageIndex, ListView.Beginning)

        NumberAnimation {
            id: swipeBack
            target: list
            property: "contentX"
            duration: 150
            easing.type: Easing.OutCubic
        }
    }

    Connections {
        target: root.view
        function onJumpToPage(page) {
            swipeBack.stop()
            list.positionViewAtIndex(page, ListView.Beginning)
            // A jump lands at once: the page becomes the current one as a swipe's would.
            root.view.pageSettled(page)
        }
    }

    // The gallery follows a page change made elsewhere (opening, the core turning pages).
    onPageIndexChanged: list.positionViewAtIndex(root.pageIndex, ListView.Beginning)

    MouseArea {
        id: pointer
        objectName: "pagePointer"
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        cursorShape: root.selection.interaction.dragSelects ? Qt.IBeamCursor : Qt.ArrowCursor
        preventStealing: true

        property real startContentX: 0
        property real pressX: 0
        property bool swiping: false

        onPressed: (mouse) => {
            root.pressed()
            // This area lies over the pages; a press on the shown page's bookmark ribbon is the
            // ribbon's, in every mode.
            const shown = list.itemAtIndex(root.pageIndex) as PageWidget
            if (shown && shown.ribbonTakes(pointer, mouse.x, mouse.y)) {
                mouse.accepted = false
                return
            }
            swipeBack.stop()
            swiping = false
            pressX = mouse.x
            startContentX = list.contentX
            root.selection.pointerPressed(Qt.point(mouse.x, mouse.y))
        }
        onPositionChanged: (mouse) => {
            const mode = root.selection.pointerMoved(Qt.point(mouse.x, mouse.y))
            if (mode === "swipe") {
                swiping = true
                list.contentX = startContentX - (mouse.x - pressX)
            }
        }
        onReleased: (mouse) => {
            root.selection.pointerReleased(Qt.point(mouse.x, mouse.y))
            if (!swiping)
                return
            swiping = false
            const dx = mouse.x - pressX
            // Towards the right brings the page on the left: the next one.
            const target = Math.abs(dx) > list.width * 0.2 ? root.pageIndex + (dx > 0 ? 1 : -1) : root.pageIndex
            if (target !== root.pageIndex && target >= 0 && target < list.count) {
                root.view.setPage(target)
            } else {
                swipeBack.to = startContentX
                swipeBack.restart()
            }
        }
        onCanceled: {
            root.selection.pointerReleased(Qt.point(pressX, 0))
            list.contentX = startContentX
            swiping = false
        }
        onWheel: (wheel) => {
            // A turn towards the reader goes forward.
            const dy = -wheel.angleDelta.y
            if (dy !== 0)
                root.view.onScrollEventForPage(dy)
        }
    }
}
