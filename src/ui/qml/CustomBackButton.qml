import QtQuick
import QtQuick.Controls
import Pagora.Shell as Shell

// Pops the current route. Sits 15 from the start, top and end of its parent's top row.
ToolButton {
    id: root
    objectName: "customBackButton"

    // Set to false to handle onClicked yourself instead of popping the route.
    property bool popsRoute: true

    anchors.top: parent ? parent.top : undefined
    anchors.left: parent ? parent.left : undefined
    anchors.topMargin: 15
    anchors.leftMargin: 15
    anchors.rightMargin: 15
    // "Back" points against the reading direction: right when the layout is mirrored.
    icon.source: mirrored ? "qrc:/assets/icons/arrow_forward.svg" : "qrc:/assets/icons/arrow_back.svg"
    icon.width: 24
    icon.height: 24
    icon.color: PgColors.primaryColorLightRev()
    Accessible.name: "back"

    onClicked: {
        if (popsRoute)
            Shell.Routing.pop()
    }
}
