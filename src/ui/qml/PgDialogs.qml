pragma Singleton
import QtQuick

// Functions that open the shared dialogs over a window. `host` is any item of that window.
QtObject {
    id: dialogs

    // Made on first use (by URL, so this singleton does not depend on the dialog types).
    property Component updateDialogComponent: null
    property Component customDialogComponent: null

    // Opens the right-to-left alert with the given title, text and actions
    // ([{text, objectName, onTriggered}]) and, when given, an address under the text. Returns the
    // dialog; it is destroyed once closed.
    function showUpdateDialog(host, title, content, actions, address) {
        if (!updateDialogComponent)
            updateDialogComponent = Qt.createComponent("UpdateDialog.qml")
        const dialog = updateDialogComponent.createObject(host, {
            title: title, content: content, actions: actions || [], address: address || "", destroyOnClose: true
        }) as UpdateDialog
        dialog.open()
        return dialog
    }

    // Opens the confirmation card; onConfirm runs when its button is taken.
    function showCustomDialog(host, title, onConfirm) {
        if (!customDialogComponent)
            customDialogComponent = Qt.createComponent("CustomDialog.qml")
        const dialog = customDialogComponent.createObject(host,
                                                          { title: title, destroyOnClose: true }) as CustomDialog
        if (typeof onConfirm === "function")
            dialog.confirmed.connect(onConfirm)
        dialog.open()
        return dialog
    }
}
