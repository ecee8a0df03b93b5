import QtQuick
import Pagora.Features
import Pagora.Ui

// The shown page's text for assistive technology: one node per line, in reading order, each
// placed over its line. It draws nothing (but a focus ring while the keyboard is on the page)
// and takes no pointer input, so the page looks and behaves as before.
Item {
    id: root

    required property ReaderController controller
    required property int pageIndex

    objectName: "pageText"
    activeFocusOnTab: true
    Accessible.role: Accessible.Document
    Accessible.name: "صفحهٔ " + root.controller.view.persianDigits(root.pageIndex + 1)
    Accessible.description: lines.count > 0 ? "" : "متنی برای این صفحه در دست نیست"
    Accessible.focusable: true

    PageTextLines {
        id: lines
        controller: root.controller
        page: root.pageIndex
    }

    Repeater {
        model: lines
        delegate: Item {
            required property string text
            required property rect box
            required property int index
            objectName: "pageTextLine" + index
            x: box.x * root.width
            y: box.y * root.height
            width: box.width * root.width
            height: box.height * root.height
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    // Only while the keyboard brought the focus here (a click on the page does not).
    FocusRing {
        target: root
        inset: 2
    }
}
