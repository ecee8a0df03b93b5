import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pagora.Shell
import Pagora.Ui

ApplicationWindow {
    id: window
    objectName: "mainWindow"

    width: 680
    height: 900
    minimumWidth: 300
    minimumHeight: 500
    maximumWidth: 2000
    maximumHeight: 1600
    title: "Pagora Reader"
    // Shown by the start-up sequence once it is set up.
    visible: false

    // The long-lived settings controller (set by the start-up sequence) decides the theme; until
    // it exists the light one holds.
    property SettingController settings: null
    readonly property bool dark: window.settings !== null && window.settings.isDark

    Binding {
        target: PgColors
        property: "isDark"
        value: window.dark
        when: PgColors.isDark !== undefined
    }

    // The two colour schemes on Material: primary #FF7C09 in both, background and text from the
    // scheme's background and on-background.
    Material.theme: dark ? Material.Dark : Material.Light
    Material.primary: "#FF7C09"
    Material.accent: "#FF7C09"
    Material.background: dark ? "#FF1D1B1E" : "#FFFCFCFC"
    Material.foreground: dark ? "#FFE8E1E6" : "#FF1D1B1E"
    color: Material.background

    font.family: "IranSansNum"

    // Screens size themselves from the window (cover columns, the 650-pixel reader switch).
    Binding { target: AppConfig; property: "windowWidth"; value: window.width }
    Binding { target: AppConfig; property: "windowHeight"; value: window.height }

    LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
    LayoutMirroring.childrenInherit: true

    NavigatorStack {
        id: rootStack
        objectName: "rootStack"
        anchors.fill: parent
        navigator: Routing.root
        focus: true
        // A minimised window is not seen: the screens are hidden with it, so every loading mark
        // and looping picture (they run only while visible) stops and nothing is drawn.
        visible: window.visibility !== Window.Minimized
    }

    // Back with the keyboard, as a browser would. The home screen answers it itself (its tabs,
    // then the exit rule).
    Shortcut {
        sequences: [StandardKey.Back]
        enabled: Routing.root.currentRoute !== "/Home"
        onActivated: Routing.pop()
    }

    // The transient message, drawn by the shared UI over every screen (made here rather than
    // declared so a missing toast view never keeps the window from opening).
    Component.onCompleted: {
        const toast = Qt.createComponent("qrc:/qt/qml/Pagora/Ui/Toast.qml")
        if (toast.status === Component.Ready)
            toast.createObject(window.contentItem)
        else
            console.warn("no toast view:", toast.errorString())
    }
}
