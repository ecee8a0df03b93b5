pragma Singleton
import QtQuick

QtObject {
    readonly property color accentColor: "#FF7C09"
}
