import QtQuick
import Pagora.Features
import QtQuick.Controls
import QtQuick.Controls.Material
import Pagora.Ui

// Pages from the first to the last. Dragging moves only the page number of the paging buttons;
// the gallery turns when the thumb is let go.
Slider {
    id: root
    objectName: "pageSlider"

    required property ReaderController controller
    readonly property ReaderView view: controller.view
    readonly property int pagesCount: controller.opening.pagesCount

    from: 0
    to: Math.max(0, pagesCount - 1)
    stepSize: 1
    snapMode: Slider.SnapAlways
    value: view.toolbarPage > 0 ? view.toolbarPage : 0
    // Tab reaches it (the arrows then move the thumb and the page turns when they are let go);
    // a drag with the pointer leaves the keyboard with the page.
    focusPolicy: Qt.TabFocus
    Accessible.name: "رفتن به صفحه"
    // The first page at the reading start: the right end (the top once turned upright).
    LayoutMirroring.enabled: true
    Material.accent: PgColors.primary

    onMoved: view.setToolbarPage(Math.trunc(value))
    onPressedChanged: {
        if (!pressed && value > -1 && value < pagesCount)
            view.setPage(Math.trunc(value))
    }
}
