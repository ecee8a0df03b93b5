import QtQuick
import QtQuick.Controls
import Pagora.Shell

// Stands in for a screen that is not built yet: shows the route it belongs to.
Page {
    id: page
    objectName: "placeholderScreen"

    property string routeName: ""

    Component.onCompleted: {
        const nav = Routing.root
        routeName = nav.currentRoute !== "" ? nav.currentRoute
                                            : (nav.currentArguments.success !== undefined
                                               ? "payment status: " + nav.currentArguments.success
                                               : "")
    }

    Label {
        objectName: "placeholderRouteName"
        anchors.centerIn: parent
        text: page.routeName
        font.pixelSize: 22
    }
}
