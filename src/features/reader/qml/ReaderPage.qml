import QtQuick
import Pagora.Features
import QtQuick.Controls
import QtQuick.Controls.Material
import Pagora.Ui
import Pagora.Shell as Shell

// The reader: the page gallery under the paging controls, the annotation and note boxes, the
// colour toolbar, the zoom strip and the side toolbar. Wide above 650 pixels, narrow at 650 and
// below. Everything it shows is the controller's; it reports its size and the keys.
Page {
    id: page
    objectName: "readerPage"

    required property ReaderController controller
    readonly property ReaderView view: controller.view
    readonly property bool wide: view.wideLayout
    readonly property string loadState: controller.opening.state
    readonly property real bodyHeight: Math.max(0, height - 56)
    readonly property bool isWindows: Qt.platform.os === "windows"

    focus: true
    background: Rectangle { color: PgColors.backgroundColor }

    // The keyboard goes back to the page itself, and not to the control inside that had it last
    // (a folded note field would otherwise take the zoom keys).
    function takeKeyboard() {
        const item = page.Window.activeFocusItem
        if (item && item !== page)
            item.focus = false
        page.forceActiveFocus()
    }

    function fit() {
        if (page.view && page.width > 0 && page.height > 0)
            page.view.pageResize(page.width, page.height)
    }
    onWidthChanged: fit()
    onHeightChanged: fit()
    Component.onCompleted: {
        fit()
        forceActiveFocus()
    }

    // Zoom keys ("=" and "-", with Control on Windows) and paging keys in reading direction;
    // Escape closes the innermost open box or menu, one per press, and gives the keyboard back
    // to the page. Keys a focused control or a note field takes never arrive here.
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Escape && page.loadState === "success") {
            if (page.view.toolbar.closeInnermost() !== "") {
                page.takeKeyboard()
                event.accepted = true
            }
            return
        }
        const control = (event.modifiers & Qt.ControlModifier) !== 0
        const zoomKeysOk = page.isWindows ? control : true
        if (zoomKeysOk && (event.key === Qt.Key_Equal || event.key === Qt.Key_Plus)) {
            page.view.keyboardPressed("+")
            event.accepted = true
        } else if (zoomKeysOk && (event.key === Qt.Key_Minus || event.key === Qt.Key_Underscore)) {
            page.view.keyboardPressed("-")
            event.accepted = true
        } else if (!control && page.loadState === "success") {
            event.accepted = page.view.pagingKeyPressed(event.key)
        }
    }

    header: Rectangle {
        objectName: "readerAppBar"
        height: 56
        color: PgColors.primary
        Item {
            anchors.fill: parent
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true
            ReaderIconButton {
                objectName: "readerBack"
                // Leading in a right-to-left window: at the right, pointing right.
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                iconName: "arrow_forward"
                iconColor: "white"
                ringColor: "white"
                Accessible.name: "بازگشت"
                onClicked: Shell.Routing.pop()
            }
            ReaderIconButton {
                objectName: "darkPageToggle"
                visible: page.loadState === "success"
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                iconName: "moon"
                iconColor: "white"
                ringColor: "white"
                Accessible.name: "حالت شب"
                Accessible.checkable: true
                Accessible.checked: page.view.isDarkPage
                onClicked: page.view.darkPage()
            }
        }
    }

    // A book that cannot be fetched is not waited for: its message shows and the reader goes.
    Connections {
        target: page.controller.opening
        function onOpenFailed(message: string) { Shell.Routing.pop() }
    }

    PageWidgetLoading {
        anchors.fill: parent
        visible: page.loadState === "loading"
    }

    Text {
        objectName: "readerError"
        anchors.centerIn: parent
        visible: page.loadState === "error"
        text: "A error occurred: " + page.controller.opening.state
        color: PgColors.textColor
    }

    Item {
        id: body
        objectName: "readerBody"
        anchors.fill: parent
        visible: page.loadState === "success"
        // The body's geometry is physical: the panel sits at the right edge as drawn.
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true

        GalleryPhotoViewWrapper {
            anchors.fill: parent
            controller: page.controller
            onPressed: page.takeKeyboard()
        }

        // Narrow: the paging sheet, a rounded panel sliding up from the bottom.
        Rectangle {
            id: sheet
            objectName: "pagingSheet"
            visible: !page.wide
            width: body.width
            // As tall as its content: the slider, the paging buttons and the menu card.
            height: 10 + 48 + 40 + 290
            radius: 35
            color: PgColors.backgroundColor
            readonly property string tool: page.view.selectedToolbar
            readonly property real bottomEdge: tool === "bookmark" || tool === "menu" || tool === "annotations" ? -10
                                               : tool === "paging" ? -219 : -435
            y: body.height - height - bottomEdge
            // Below the window while hidden: out of the keyboard's way too.
            enabled: bottomEdge > -435
            Behavior on y { NumberAnimation { duration: 150 } }
            Rectangle {
                // The sheet's square lower part (only its top is rounded).
                anchors.bottom: parent.bottom
                width: parent.width
                height: 40
                color: parent.color
            }
            PagingToolbar {
                y: 10
                controller: page.controller
                wide: false
                windowWidth: body.width
                onShowToolbar: (name) => page.view.toolbar.showToolbar(name)
            }
        }

        AnnotationBox {
            controller: page.controller
            wide: page.wide
            windowWidth: body.width
            windowHeight: body.height
            rightInset: sideToolbar.coveredWidth
        }

        AnnotationBoxText {
            controller: page.controller
            wide: page.wide
            windowWidth: body.width
            windowHeight: body.height
        }

        ColorToolbar {
            controller: page.controller
            wide: page.wide
            windowWidth: body.width
            windowHeight: body.height
        }

        ZoomToolbar {
            controller: page.controller
            wide: page.wide
            windowWidth: body.width
            windowHeight: body.height
        }

        VerticalToolbar {
            id: sideToolbar
            controller: page.controller
            wide: page.wide
            windowWidth: body.width
            windowHeight: body.height
        }
    }
}
