import QtQuick
import Pagora.Features
import QtQuick.Controls
import Pagora.Shell as Shell
import Pagora.Ui

// The library tab: the user's books as a grid or a list, with what is stored of each; a sign-in
// invitation when nobody is signed in.
Page {
    id: page
    objectName: "libraryTabScreen"

    required property LibraryController controller

    readonly property real windowWidth: page.width > 0 ? page.width : 400
    readonly property int columns: page.controller.columnsFor(page.windowWidth)
    readonly property real cellWidth: (page.windowWidth - 20) / page.columns
    readonly property real cellHeight: page.cellWidth / 0.7
    readonly property int loadState: page.controller.loadState

    background: Rectangle { color: PgColors.backgroundColor }

    Component.onCompleted: page.controller.initLibrary()

    // Signed out: an invitation to sign in.
    Column {
        objectName: "librarySignedOut"
        visible: !page.controller.isLoggedIn
        anchors.centerIn: parent
        width: parent.width - 40
        spacing: 20

        Text {
            objectName: "librarySignedOutText"
            width: parent.width
            text: Shell.Translate.translate("NotLoginLib")
            color: PgColors.textColor
            font.family: PgColors.fontFamily
            font.pixelSize: 14
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        CustomButton {
            objectName: "libraryLoginButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 200
            height: 44
            radius: 7
            text: Shell.Translate.translate("Login")
            fontSize: 17
            onActivated: page.controller.openLogin()
        }
    }

    Item {
        id: signedIn
        anchors.fill: parent
        visible: page.controller.isLoggedIn

        Flickable {
            id: loadingView
            objectName: "libraryLoadingView"
            anchors.fill: parent
            visible: page.loadState === LibraryController.Loading
            contentHeight: loading.implicitHeight
            LibraryLoading {
                id: loading
                width: parent.width
                columns: page.columns
                boxHeight: page.controller.loadingBoxHeight(page.windowWidth)
            }
        }

        // The empty and error views take the pull too: a new buyer's first books, or a first
        // load that failed, come with a refresh rather than a restart.
        ErrorList {
            id: errorView
            objectName: "libraryErrorView"
            anchors.fill: parent
            visible: page.loadState === LibraryController.Error
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.DragOverBounds
            CustomButton {
                objectName: "libraryRetryLogin"
                width: 200
                height: 50
                text: "دوباره وارد شوید"
                fontSize: 14
                onActivated: logoutDialog.open()
            }
        }

        EmptyList {
            id: emptyView
            objectName: "libraryEmptyView"
            anchors.fill: parent
            visible: page.loadState === LibraryController.Empty
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.DragOverBounds
        }

        GridView {
            id: grid
            objectName: "libraryGrid"
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            visible: page.loadState === LibraryController.Success && page.controller.isGrid
            model: visible ? page.controller.books : null
            cellWidth: page.cellWidth
            cellHeight: page.cellHeight
            header: switchRow
            footer: Item {
                width: 1
                // The box keeps its extra part of a row below the last one, and 50 under it.
                height: Math.max(0, page.controller.gridBoxHeight(page.windowWidth, grid.count)
                                 - Math.ceil(grid.count / page.columns) * page.cellHeight) + 50
            }
            delegate: LibraryGridItem {
                width: page.cellWidth
                height: page.cellHeight
                controller: page.controller
                columns: page.columns
                onDeleteRequested: (row) => page.askDelete(row)
            }
        }

        ListView {
            id: list
            objectName: "libraryList"
            anchors.fill: parent
            visible: page.loadState === LibraryController.Success && !page.controller.isGrid
            model: visible ? page.controller.books : null
            header: switchRow
            footer: Item { width: 1; height: 50 }
            delegate: LibraryListRow {
                controller: page.controller
                windowWidth: page.windowWidth
                columns: page.columns
                rowHeight: page.controller.rowHeightFor(page.windowWidth)
            }
        }

        PullToRefresh {
            flickable: grid.visible ? grid : list.visible ? list : emptyView.visible ? emptyView
                     : errorView.visible ? errorView : loadingView
            refreshing: page.controller.isRefreshing
            onRefresh: page.controller.handleRefresh()
        }
    }

    Component {
        id: switchRow
        Item {
            width: page.width - (page.controller.isGrid ? 20 : 0)
            height: 56
            GridOrListSwitch {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                isGrid: page.controller.isGrid
                onModeChosen: (grid) => page.controller.setGrid(grid)
            }
        }
    }

    function askDelete(row: int) {
        deleteDialog.row = row
        deleteDialog.open()
    }

    DeleteBookCach {
        id: deleteDialog
        onConfirmed: (row) => page.controller.removeAllBookStoredData(row)
    }

    Connections {
        target: page.controller
        function onRemoveFinished() { deleteDialog.finished() }
    }

    CustomDialog {
        id: logoutDialog
        objectName: "libraryLogoutDialog"
        title: Shell.Translate.translate("LogoutText")
        onConfirmed: {
            logoutDialog.close()
            page.controller.signOut()
        }
    }
}
