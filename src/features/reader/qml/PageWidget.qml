import QtQuick
import Pagora.Features
import QtQuick.Controls
import QtQuick.Window
import Pagora.Ui

// One page of the gallery: the page image and, over it, free-note icons, annotation note icons,
// the selection's word marks, saved highlights and underlines, and the loading corner mark. Word
// and line boxes are measured at the size the page was laid out at; the overlay is scaled from
// there to the fitted page, so a window resize keeps them on their words.
Item {
    id: root

    required property ReaderController controller
    required property int pageIndex
    // The zoomed view applies to the page being read only.
    property bool isCurrent: false
    // Some of the page is inside the gallery's view. The neighbours are built beforehand, out of
    // sight: their loading marks stand still until they come into view.
    property bool onScreen: true

    readonly property ReaderView view: controller.view
    readonly property PaperController paper: controller.opening.state === "success" || controller.opening.pagesCount > 0
        ? controller.getPaperController(pageIndex) : null
    readonly property bool dark: view.isDarkPage
    readonly property size layoutSize: paper && paper.paragraphs ? controller.layout.layoutSize(pageIndex)
                                                                : Qt.size(view.pageDisplayWidth, view.pageDisplayHeight)
    readonly property real layoutScaleX: layoutSize.width > 0 ? view.pageDisplayWidth / layoutSize.width : 1
    readonly property real layoutScaleY: layoutSize.height > 0 ? view.pageDisplayHeight / layoutSize.height : 1
    readonly property string selectionType: controller.selection.selectionType
    readonly property color selectionColor: controller.selection.selectionQColor

    // Whether a press at (x, y) of `from` lands on this page's bookmark ribbon, which then takes
    // it rather than the gallery's pointer area lying over the pages.
    function ribbonTakes(from: Item, x: real, y: real): bool {
        return ribbon.visible && ribbon.takesPress(ribbon.mapFromItem(from, x, y))
    }

    transform: [
        Scale {
            origin.x: root.view.viewCenter.x
            origin.y: root.view.viewCenter.y
            xScale: root.isCurrent ? root.view.viewScale : 1
            yScale: xScale
        },
        Translate {
            x: root.isCurrent ? root.view.panOffset.x : 0
            y: root.isCurrent ? root.view.panOffset.y : 0
        }
    ]

    Rectangle {
        anchors.fill: parent
        color: root.dark ? PgColors.grey(900) : PgColors.grey(100)
        visible: root.paper !== null
    }

    Item {
        id: frame
        objectName: "pageFrame" + root.pageIndex
        visible: root.paper !== null
        x: root.view.pageLeft
        y: root.view.pageTop
        width: root.view.pageDisplayWidth
        height: root.view.pageDisplayHeight

        // 1. The image, on black or white, with its loading mark or broken-image icon.
        Rectangle {
            anchors.fill: parent
            color: root.dark ? "black" : "white"
        }

        Column {
            objectName: "pageLoadingMark"
            anchors.centerIn: parent
            visible: root.paper !== null && root.paper.imageStatus !== "done" && root.paper.imageStatus !== "failed"
                     && !root.controller.opening.isPreview
            spacing: 0
            Item {
                width: 200
                height: 200
                ReaderIcon {
                    anchors.centerIn: parent
                    glyph: "pagora-logo"
                    size: 150
                    color: PgColors.primary
                }
            }
            Item {
                width: 200
                height: 30
                AppLoading {
                    anchors.centerIn: parent
                    size: 30
                    running: visible && root.onScreen
                    visible: root.paper !== null
                             && (root.paper.imageStatus === "downloading" || root.paper.imageStatus === "initial")
                }
                BusyIndicator {
                    anchors.centerIn: parent
                    width: 30
                    height: 30
                    running: visible && root.onScreen
                    visible: root.paper !== null && root.paper.imageStatus !== "downloading"
                             && root.paper.imageStatus !== "initial"
                }
            }
        }

        Image {
            id: pageImage
            objectName: "pageImage" + root.pageIndex
            // The page's image has been drawn (a switch to the dark page reloads it; its marks
            // stay meanwhile).
            property bool shown: false
            onStatusChanged: if (status === Image.Ready) shown = true
            onSourceChanged: if (source == "") shown = false
            anchors.fill: parent
            asynchronous: true
            fillMode: Image.Stretch
            smooth: true
            mipmap: true
            // Decoded for the screen's pixels, twice over so a zoomed page stays sharp.
            sourceSize.width: Math.ceil(width * Screen.devicePixelRatio * 2)
            sourceSize.height: Math.ceil(height * Screen.devicePixelRatio * 2)
            source: {
                const p = root.paper
                if (!p || width <= 0)
                    return ""
                if (root.controller.opening.isPreview)
                    return PageImages.previewSource(p.imagePath)
                if (p.process > 0 && p.imageStatus === "done" && p.imagePathSafeReady !== "")
                    return PageImages.source(p, root.dark)
                return ""
            }
        }

        Item {
            objectName: "pageBrokenImage"
            anchors.centerIn: parent
            width: 200
            height: 200
            visible: root.paper !== null && ((root.paper.process <= 0 && root.paper.imageStatus === "failed")
                                             || pageImage.status === Image.Error)
            ReaderIcon {
                anchors.centerIn: parent
                glyph: "broken_image"
                size: 70
                color: PgColors.primary
            }
        }

        // 2–5. The layers measured in laid-out page pixels, drawn with their page image and never
        // before it (a mark on a blank page while the image still loads belongs to nothing).
        Item {
            id: overlay
            objectName: "pageOverlay" + root.pageIndex
            visible: pageImage.shown
            width: root.layoutSize.width
            height: root.layoutSize.height
            transform: Scale { xScale: root.layoutScaleX; yScale: root.layoutScaleY }

            // 2. Free notes.
            Repeater {
                model: root.paper ? root.paper.pageNoteAnnotations : []
                delegate: NoteIcon {
                    required property var modelData
                    record: modelData
                    visible: modelData.lines !== undefined && modelData.lines.length > 0 && hasText
                }
            }
            // 3. Notes of highlights and underlines.
            Repeater {
                model: root.paper ? root.paper.pageAnnotations : []
                delegate: NoteIcon {
                    required property var modelData
                    record: modelData
                    visible: modelData.lines !== undefined && modelData.lines.length > 0 && hasText
                }
            }
            // 4. The selection.
            Repeater {
                model: root.isCurrent && root.paper ? root.paper.selectedWords : []
                delegate: WordMark {
                    required property var modelData
                    word: modelData
                    selectionType: root.selectionType
                    selectionColor: root.selectionColor
                }
            }
            // 5. Saved highlights and underlines, one box per line.
            Repeater {
                model: root.paper ? root.paper.pageAnnotations : []
                delegate: Item {
                    id: saved
                    required property var modelData
                    Repeater {
                        model: saved.modelData.lines || []
                        delegate: AnnotationLines {
                            required property var modelData
                            line: modelData
                            record: saved.modelData
                        }
                    }
                }
            }
        }

        // The shown page's text for screen readers, line by line in reading order; draws nothing.
        Loader {
            objectName: "pageTextLoader" + root.pageIndex
            anchors.fill: parent
            active: root.isCurrent && root.paper !== null
            sourceComponent: PageTextLayer {
                controller: root.controller
                pageIndex: root.pageIndex
            }
        }

        // 6. Still loading the page the book was opened on.
        ReaderIcon {
            objectName: "pageLoadingCorner"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 5
            glyph: "download"
            size: 20
            color: PgColors.primary
            visible: root.paper !== null && root.pageIndex === root.controller.opening.startPage
                     && (root.paper.imageStatus !== "done" || root.paper.dataStatus !== "done")
        }

        BookmarkButton {
            id: ribbon
            anchors.right: parent.right
            anchors.rightMargin: 50
            y: -10
            paper: root.paper
            controller: root.controller
            // Only the shown page's ribbon is on the keyboard's way.
            keyboard: root.isCurrent
            visible: root.paper !== null && !root.controller.opening.isPreview
        }
    }
}
