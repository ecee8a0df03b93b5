import QtQuick
import Pagora.Features
import QtQuick.Controls
import Pagora.Ui

// The search field: every change searches after a typing pause; the magnifier and Enter search at once.
Rectangle {
    id: root
    objectName: "searchBox"

    required property ReaderController controller

    height: 45
    radius: field.activeFocus ? 8 : 7
    color: "transparent"
    border.width: 2
    border.color: field.activeFocus ? PgColors.primary : PgColors.grey(400)

    TextField {
        id: field
        objectName: "searchField"
        anchors.fill: parent
        anchors.leftMargin: 55
        anchors.rightMargin: 15
        background: null
        placeholderText: "عبارت مورد نظر"
        placeholderTextColor: PgColors.primaryColorLightRev(0.6, 0.6)
        color: PgColors.primaryColorLightRev()
        font.family: PgColors.fontFamily
        font.pixelSize: 14
        horizontalAlignment: TextInput.AlignRight
        Accessible.name: "جستجو در کتاب"
        text: root.controller.search.searchBoxText
        onTextEdited: root.controller.setSearchText(text)
        // Enter searches at once.
        onAccepted: root.controller.search.elasticSearch()
    }

    Item {
        anchors.fill: parent
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        ReaderIconButton {
            objectName: "searchGo"
            x: 15 - 8
            anchors.verticalCenter: parent.verticalCenter
            iconName: "search"
            iconSize: 25
            iconColor: PgColors.primaryColorLightRev()
            Accessible.name: "جستجو"
            onClicked: root.controller.search.elasticSearch()
        }
        ReaderIconButton {
            objectName: "searchClear"
            x: 40
            y: 5
            width: 30
            height: 30
            visible: root.controller.search.searchText.length > 0
            iconName: "cancel"
            iconSize: 20
            iconColor: PgColors.primaryColorLightRev()
            Accessible.name: "پاک کردن جستجو"
            onClicked: {
                field.text = ""
                root.controller.search.clearSearch(false)
            }
        }
    }
}
