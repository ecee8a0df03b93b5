import QtQuick
import QtQuick.Controls.impl
import QtQuick.Layouts
import Pagora.Ui

// A line of the contact screen: an icon at its start, then what is given inside.
RowLayout {
    id: root

    property string iconName: ""
    default property alias content: holder.data

    Layout.fillWidth: true
    spacing: 14

    IconImage {
        Layout.alignment: Qt.AlignTop
        Layout.preferredWidth: 26
        Layout.preferredHeight: 26
        sourceSize.width: 26
        sourceSize.height: 26
        source: "qrc:/assets/icons/" + root.iconName + ".svg"
        color: PgColors.primary
    }
    Item {
        id: holder
        Layout.fillWidth: true
        implicitHeight: childrenRect.height
    }
}
