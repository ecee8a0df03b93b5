pragma Singleton
import QtQuick

// The palette. The application binds `isDark` to SettingController.isDark; every member below
// reads it, so bindings that use them follow a theme change.
QtObject {
    id: palette

    property bool isDark: false

    // Base colours.
    readonly property color primary: "#FFFF7C09"
    readonly property color primaryLightColor: "#FFFFBB80"
    readonly property color accentColor: "#FF000000"

    function primaryColor(opacity) {
        return Qt.rgba(1, 0x7C / 255, 0x09 / 255, opacity === undefined ? 1 : opacity)
    }
    function primaryColorDark(opacity) {
        return Qt.rgba(0, 0, 0, opacity === undefined ? 1 : opacity)
    }
    function primaryColorLight(opacity) {
        return Qt.rgba(1, 1, 1, opacity === undefined ? 1 : opacity)
    }

    // Theme-dependent members: light value first, dark value second.
    function primaryColorLightRev(darkOpacity, lightOpacity) {
        return isDark ? Qt.rgba(1, 1, 1, darkOpacity === undefined ? 1 : darkOpacity)
                      : Qt.rgba(0, 0, 0, lightOpacity === undefined ? 1 : lightOpacity)
    }
    function primaryColorDarkRev(darkOpacity, lightOpacity) {
        return isDark ? Qt.rgba(0, 0, 0, lightOpacity === undefined ? 1 : lightOpacity)
                      : Qt.rgba(1, 1, 1, darkOpacity === undefined ? 1 : darkOpacity)
    }
    readonly property color white_primary_Color: isDark ? "#FFFFFFFF" : primary
    readonly property color bottomNavColor: isDark ? grey(800) : "#FFFFFFFF"
    readonly property color white_grey_color: isDark ? Qt.rgba(1, 1, 1, 0.8) : grey(500)
    readonly property color white_black_color: isDark ? Qt.rgba(1, 1, 1, 0.7) : "#FF000000"
    readonly property color white_greyN_color: isDark ? "#FFFFFFFF" : grey(700)
    function greyN_color(darkShade, lightShade) {
        return grey(isDark ? darkShade : lightShade)
    }

    // The material grey scale (50 … 900, and 350, 850); an unknown shade gives 500.
    readonly property var greyScale: ({
        50: "#FFFAFAFA", 100: "#FFF5F5F5", 200: "#FFEEEEEE", 300: "#FFE0E0E0", 350: "#FFD6D6D6",
        400: "#FFBDBDBD", 500: "#FF9E9E9E", 600: "#FF757575", 700: "#FF616161", 800: "#FF424242",
        850: "#FF303030", 900: "#FF212121"
    })
    function grey(shade) {
        const value = greyScale[shade === undefined ? 500 : shade]
        return Qt.color(value === undefined ? greyScale[500] : value)
    }

    // Colour arithmetic (the same rules as core::PgColorValues, which C++ uses; PgColorTools
    // exposes those to QML as well).
    // Drops the first "#"; a text of 6 or 7 characters is opaque; the rest is hex ARGB.
    function fromHex(text) {
        let digits = text.replace("#", "")
        if (text.length === 6 || text.length === 7)
            digits = "ff" + digits
        if (!/^[0-9a-fA-F]{1,8}$/.test(digits))
            return Qt.color("transparent")
        while (digits.length < 8)
            digits = "0" + digits
        return Qt.color("#" + digits)
    }
    // Ten shades keyed 50 … 900 around the colour, and "value": the colour itself.
    function createMaterialColor(color) {
        function away(x) { return x < 0 ? -Math.round(-x) : Math.round(x) }
        function tint(c, d) { return c + away(d >= 0 ? (255 - c) * d : c * d) }
        const swatch = { value: color }
        const strengths = [0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9]
        const r = Math.round(color.r * 255), g = Math.round(color.g * 255), b = Math.round(color.b * 255)
        for (const s of strengths) {
            const d = 0.5 - s
            swatch[String(Math.round(s * 1000))] = Qt.rgba(tint(r, d) / 255, tint(g, d) / 255,
                                                           tint(b, d) / 255, 1)
        }
        return swatch
    }

    // Theme surfaces (the two colour schemes of the application theme). The colours drawn on them
    // are not named "on…": QML reads a member named so as a signal handler and drops its value.
    readonly property color backgroundColor: isDark ? "#FF1D1B1E" : "#FFFCFCFC"
    readonly property color textOnBackgroundColor: isDark ? "#FFE8E1E6" : "#FF1D1B1E"
    readonly property color surfaceColor: isDark ? "#FF1D1B1E" : "#FFFCFCFC"
    readonly property color textOnSurfaceColor: isDark ? "#FFE8E1E6" : "#FF1D1B1E"
    readonly property color surfaceVariantColor: isDark ? "#FF49454F" : "#FFE7E0EC"
    readonly property color outlineColor: isDark ? "#FF938F99" : "#FF79747E"
    readonly property color errorColor: isDark ? "#FFF2B8B5" : "#FFB3261E"
    // Cards and dialogs: a step above the background so they read as raised.
    readonly property color cardColor: isDark ? grey(850) : "#FFFFFFFF"
    // Hairlines and the backdrop of loading covers.
    readonly property color dividerColor: isDark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(0, 0, 0, 0.12)
    // Text on the background.
    readonly property color textColor: isDark ? "#FFFFFFFF" : "#FF000000"

    // The application's font families (digits drawn Persian in "IranSansNum").
    readonly property string fontFamily: "IranSansNum"
    // Fields the user types into: digits are drawn as typed, so "secret1" reads as typed.
    readonly property string textFontFamily: "IranSans"
}
