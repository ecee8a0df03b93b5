pragma ComponentBehavior: Bound

import QtQuick
import Pagora.Features
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import Pagora.Shell as Shell
import Pagora.Ui

// The floating store search at the top of the home screen. Closed it is a small bar; open it
// spans the window, darkens what lies behind, and lists the results under it page by page.
Item {
    id: root
    objectName: "storeSearchBar"

    required property SearchController controller

    readonly property real windowWidth: root.Window.width > 0 ? root.Window.width : root.width
    readonly property bool open: root.controller.isOpen

    Binding {
        target: root.controller
        property: "windowWidth"
        value: root.windowWidth
    }

    Connections {
        target: root.controller
        function onFocusRequested() { field.forceActiveFocus() }
        function onScrollToTopRequested() { toTop.start() }
    }

    // Behind the open bar the screen goes dark; a tap there closes the search.
    Rectangle {
        objectName: "searchDim"
        anchors.fill: parent
        color: "black"
        opacity: root.open ? 0.7 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 500; easing.type: Easing.InOutQuad } }
        MouseArea {
            anchors.fill: parent
            onClicked: {
                field.focus = false
                root.controller.setSearchFocus(false)
            }
        }
    }

    Pane {
        id: bar
        objectName: "searchBarBox"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 8
        width: root.open ? root.width - 50 : root.width / 2
        height: 44
        padding: 0
        Material.elevation: 2
        Material.background: PgColors.cardColor
        background: Rectangle {
            radius: 7
            color: PgColors.cardColor
            border.color: PgColors.dividerColor
        }
        Behavior on width { NumberAnimation { duration: 500; easing.type: Easing.InOutQuad } }

        TextField {
            id: field
            objectName: "searchField"
            anchors.left: parent.left
            anchors.right: action.left
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 12
            text: root.controller.text
            placeholderText: Shell.Translate.translate("Search")
            font.family: PgColors.fontFamily
            font.pixelSize: 14
            color: PgColors.textColor
            horizontalAlignment: TextInput.AlignLeft
            background: null
            inputMethodHints: Qt.ImhNoPredictiveText
            EnterKey.type: Qt.EnterKeySearch
            onTextEdited: root.controller.text = field.text
            onPressed: root.controller.openBar()
            onActiveFocusChanged: root.controller.setSearchFocus(field.activeFocus)
        }

        ToolButton {
            id: action
            objectName: "searchAction"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            icon.source: root.controller.text.length > 0 ? "qrc:/assets/icons/close.svg" : "qrc:/assets/icons/search.svg"
            icon.width: 22
            icon.height: 22
            icon.color: PgColors.primary
            ToolTip.visible: hovered
            ToolTip.text: Shell.Translate.translate("Search")
            // A press here leaves the keyboard focus in the field (taking it would end the search).
            focusPolicy: Qt.NoFocus
            onClicked: {
                if (root.controller.text.length > 0)
                    root.controller.clearQuery()
                else
                    root.controller.openBar()
                field.forceActiveFocus()
            }
        }
    }

    // The result panel under the open bar.
    Rectangle {
        id: panel
        objectName: "searchPanel"
        visible: root.open
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: bar.bottom
        anchors.topMargin: 20
        width: bar.width
        height: Math.min(content.implicitHeight, root.height - bar.height - 8 - 40)
        radius: 7
        color: PgColors.greyN_color(850, 200)
        clip: true

        Item {
            id: content
            anchors.fill: parent
            implicitHeight: root.controller.searchState === SearchController.Loading ? root.controller.loadingHeight
                          : (root.controller.searchState === SearchController.Success && root.controller.results.count > 0)
                            ? list.contentHeight : notFound.implicitHeight

            Rectangle {
                objectName: "searchLoading"
                anchors.fill: parent
                visible: root.controller.searchState === SearchController.Loading && root.controller.loadingHeight > 0
                color: PgColors.cardColor
                AppLoadingSearch {
                    anchors.centerIn: parent
                    size: 26
                }
            }

            Column {
                id: notFound
                objectName: "searchNotFound"
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width
                topPadding: 10
                bottomPadding: 14
                visible: root.controller.searchState === SearchController.Empty
                         || root.controller.searchState === SearchController.Error
                         || (root.controller.searchState === SearchController.Success && root.controller.results.count === 0)
                SearchNotFound {
                    anchors.horizontalCenter: parent.horizontalCenter
                    playing: notFound.visible
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: Shell.Translate.translate("Search_Not_Found")
                    color: PgColors.textColor
                    font.family: PgColors.fontFamily
                    font.pixelSize: 13
                }
            }

            ListView {
                id: list
                objectName: "searchResults"
                anchors.horizontalCenter: parent.horizontalCenter
                height: parent.height
                width: panel.width <= 700 ? panel.width - 60 : 680
                visible: root.controller.searchState === SearchController.Success && root.controller.results.count > 0
                model: root.controller.results
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                onContentYChanged: {
                    const offset = list.contentY - list.originY
                    const max = Math.max(0, list.contentHeight - list.height)
                    root.controller.scrollListener(offset, max, offset >= 0 && offset <= max)
                }
                delegate: SearchResultRow {
                    width: list.width
                    height: root.controller.rowHeight
                    onOpenBook: (token) => root.controller.openBook(token)
                }
                NumberAnimation {
                    id: toTop
                    target: list
                    property: "contentY"
                    to: list.originY
                    duration: 200
                    easing.type: Easing.InCubic
                }
            }
        }
    }
}
