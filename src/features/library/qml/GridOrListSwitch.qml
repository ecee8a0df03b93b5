import QtQuick
import QtQuick.Controls.impl
import Pagora.Ui

// The grid/list switch: two icons over a card that slides under the chosen one. Positions are
// the control's own and do not mirror.
Item {
    id: root
    objectName: "gridOrListSwitch"

    property bool isGrid: true
    signal modeChosen(bool grid)

    width: 140
    height: 50

    Rectangle {
        objectName: "gridOrListCard"
        x: root.isGrid ? 73 : 18
        anchors.verticalCenter: parent.verticalCenter
        width: 45
        height: 40
        radius: 6
        color: PgColors.primaryColorLightRev(0.2, 0.12)
        Behavior on x { NumberAnimation { duration: 200 } }
    }

    Item {
        objectName: "listModeButton"
        x: 10
        width: 60
        height: parent.height
        IconImage {
            anchors.centerIn: parent
            width: 30
            height: 30
            sourceSize.width: 30
            sourceSize.height: 30
            source: "qrc:/assets/icons/view_list.svg"
            color: root.isGrid ? PgColors.primaryColorLightRev() : PgColors.primary
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                if (root.isGrid)
                    root.modeChosen(false)
            }
        }
    }

    Item {
        objectName: "gridModeButton"
        x: root.width - 15 - width
        width: 60
        height: parent.height
        IconImage {
            anchors.centerIn: parent
            width: 30
            height: 30
            sourceSize.width: 30
            sourceSize.height: 30
            source: "qrc:/assets/icons/view_grid.svg"
            color: root.isGrid ? PgColors.primary : PgColors.primaryColorLightRev()
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                if (!root.isGrid)
                    root.modeChosen(true)
            }
        }
    }
}
