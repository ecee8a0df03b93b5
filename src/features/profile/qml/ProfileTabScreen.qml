import QtQuick
import QtQuick.Controls
import Pagora.Features
import Pagora.Ui

// Tab 0 of the home screen: the sign-in entries when nobody is signed in, else the user's card,
// figures and menus.
Page {
    id: page
    objectName: "profileTabScreen"

    required property ProfileTabController controller

    background: Rectangle { color: PgColors.backgroundColor }

    Loader {
        anchors.fill: parent
        sourceComponent: page.controller.isLoggedIn ? signedIn : signedOut
    }

    Component {
        id: signedOut
        ProfileSignedOut { controller: page.controller }
    }

    Component {
        id: signedIn
        ProfileSignedIn { controller: page.controller }
    }

    // The rating card: asked for by the controller on platforms with a store to rate in.
    RatingPopUp {
        id: rating
        loading: page.controller.isLoading
        onRate: { rating.close(); page.controller.onRating() }
        onLater: { page.controller.ratingLater(); rating.close() }
        onNever: { page.controller.ratingNever(); rating.close() }
    }

    Connections {
        target: page.controller
        function onRatingPopUpRequested() { rating.open() }
    }
}
