pragma ComponentBehavior: Bound

import QtQuick
import Pagora.Features
import QtQuick.Controls
import QtQuick.Controls.impl
import Pagora.Shell as Shell
import Pagora.Ui

// One store book: a header with the cover that shrinks to a bar as the page scrolls, the
// description, the facts card, two rows of other books and the buy/read bar at the bottom.
Page {
    id: page
    objectName: "booksPageScreen"

    required property BooksPageController controller

    readonly property bool showPlaceholder: !page.controller.fetchedOnce || page.controller.isLoading
    readonly property bool showError: !page.showPlaceholder && !page.controller.hasDetails
    readonly property real headerFull: 360
    readonly property real headerPinned: 56
    readonly property real headerHeight: Math.max(page.headerPinned, page.headerFull - flick.contentY)
    readonly property real headerOpen: (page.headerHeight - page.headerPinned) / (page.headerFull - page.headerPinned)

    background: Rectangle { color: PgColors.backgroundColor }

    BooksPagePlaceholder {
        objectName: "booksPagePlaceholder"
        anchors.fill: parent
        visible: page.showPlaceholder
        canBuy: page.controller.canBuy
    }

    // The details could not be had: every part of the page needs them, so say so and offer a retry.
    ErrorList {
        objectName: "booksPageError"
        anchors.fill: parent
        visible: page.showError
        Column {
            spacing: 14
            Text {
                objectName: "booksPageErrorText"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "اطلاعات این کتاب دریافت نشد"
                color: PgColors.textColor
                font.family: PgColors.fontFamily
                font.pixelSize: 14
            }
            CustomButton {
                objectName: "booksPageRetry"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "تلاش مجدد"
                fontSize: 14
                onActivated: page.controller.retry()
            }
        }
    }

    // Back from the placeholder and the error page (the page's own header has its button).
    CustomBackButton {
        objectName: "booksPageWaitBack"
        visible: !flick.visible
        z: 2
    }

    Flickable {
        id: flick
        objectName: "booksPageBody"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomBar.visible ? bottomBar.top : parent.bottom
        visible: !page.showPlaceholder && page.controller.hasDetails
        contentWidth: width
        contentHeight: page.headerFull + body.height + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: body
            y: page.headerFull + 16
            x: (flick.width - width) / 2
            width: Math.min(flick.width - 32, 680)
            spacing: 12

            // About the book: only when the description says something beyond its markup.
            Column {
                objectName: "aboutSection"
                width: body.width
                spacing: 8
                visible: page.controller.showAbout

                SectionHeading { text: Shell.Translate.translate("AboutBook") }

                Rectangle {
                    width: body.width
                    height: aboutColumn.height + 16
                    radius: 10
                    color: PgColors.cardColor
                    border.color: PgColors.dividerColor

                    Column {
                        id: aboutColumn
                        x: 12
                        y: 8
                        width: parent.width - 24
                        property bool expanded: false

                        Item {
                            width: aboutColumn.width
                            height: aboutColumn.expanded ? aboutText.implicitHeight
                                                         : Math.min(140, aboutText.implicitHeight)
                            clip: true
                            Text {
                                id: aboutText
                                objectName: "aboutText"
                                width: parent.width
                                textFormat: Text.RichText
                                text: "<style>h2 { font-size: 15px; } p, li { font-size: 13px; }</style>"
                                      + page.controller.aboutHtml
                                wrapMode: Text.Wrap
                                horizontalAlignment: Text.AlignJustify
                                color: PgColors.textColor
                                font.family: PgColors.textFontFamily
                                font.pixelSize: 13
                            }
                        }

                        ToolButton {
                            objectName: "aboutExpand"
                            anchors.horizontalCenter: parent.horizontalCenter
                            visible: aboutText.implicitHeight > 140
                            icon.source: "qrc:/assets/icons/chevron_down.svg"
                            icon.color: PgColors.primary
                            rotation: aboutColumn.expanded ? 180 : 0
                            onClicked: aboutColumn.expanded = !aboutColumn.expanded
                        }
                    }
                }
            }

            SectionHeading { text: Shell.Translate.translate("BooksInformation") }

            Rectangle {
                objectName: "factsCard"
                width: body.width
                height: facts.height
                radius: 10
                color: PgColors.cardColor
                border.color: PgColors.dividerColor

                Column {
                    id: facts
                    width: parent.width
                    Repeater {
                        model: page.controller.facts
                        delegate: Item {
                            id: fact
                            required property int index
                            required property string label
                            required property string value
                            required property bool tappable
                            objectName: "fact_" + fact.index
                            width: facts.width
                            height: 44
                            Text {
                                anchors.left: parent.left
                                anchors.leftMargin: 14
                                anchors.verticalCenter: parent.verticalCenter
                                text: fact.label
                                color: PgColors.white_grey_color
                                font.family: PgColors.fontFamily
                                font.pixelSize: 13
                            }
                            Text {
                                objectName: "factValue"
                                anchors.right: parent.right
                                anchors.rightMargin: 14
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.min(implicitWidth, parent.width * 0.6)
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignRight
                                text: fact.value
                                color: fact.tappable && fact.value === "مشاهده" ? PgColors.primary : PgColors.textColor
                                font.family: PgColors.fontFamily
                                font.pixelSize: 13
                                font.bold: true
                            }
                            Rectangle {
                                anchors.bottom: parent.bottom
                                width: parent.width
                                height: 1
                                color: PgColors.dividerColor
                                visible: fact.index < 8
                            }
                            MouseArea {
                                anchors.fill: parent
                                enabled: fact.tappable
                                cursorShape: fact.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
                                onClicked: page.controller.tapFact(fact.index)
                            }
                        }
                    }
                }
            }

            BookRow {
                objectName: "similarRow"
                width: body.width
                visible: page.controller.canBuy
                title: Shell.Translate.translate("SimilarBooks")
                books: page.controller.similarBooksFromCache
                loading: page.controller.similarLoading
                onOpenBook: (token) => page.controller.openBook(token)
            }

            BookRow {
                objectName: "publisherRow"
                width: body.width
                visible: page.controller.canBuy
                title: Shell.Translate.translate("AuthorOtherBooks")
                books: page.controller.publisherBoksFromCache
                loading: page.controller.publisherLoading
                onOpenBook: (token) => page.controller.openBook(token)
            }
        }
    }

    // The header over the scrolling body: full with the cover at the top, a 56-pixel bar pinned
    // once scrolled.
    Rectangle {
        id: header
        objectName: "booksPageHeader"
        visible: flick.visible
        width: parent.width
        height: page.headerHeight
        color: PgColors.primary
        radius: 70 * page.headerOpen
        // Only the lower corners are round: a square block hides the upper ones.
        Rectangle {
            width: parent.width
            height: Math.min(parent.height, parent.radius + 1)
            color: parent.color
        }

        CustomBackButton {
            objectName: "booksPageBack"
            icon.color: "white"
            anchors.topMargin: 6
        }

        ToolButton {
            objectName: "booksPageShare"
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.rightMargin: 15
            anchors.topMargin: 6
            icon.source: "qrc:/assets/icons/share.svg"
            icon.width: 22
            icon.height: 22
            icon.color: "white"
            onClicked: page.controller.share()
        }

        Item {
            id: coverBlock
            anchors.horizontalCenter: parent.horizontalCenter
            y: 56
            width: 140
            height: 190
            opacity: Math.max(0, page.headerOpen * 1.4 - 0.4)
            visible: opacity > 0

            Rectangle {
                anchors.fill: parent
                radius: 7
                color: "white"
            }
            CachImage {
                objectName: "booksPageCover"
                anchors.fill: parent
                anchors.margins: 3
                path: page.controller.coverPath
                opacity: 0
                Component.onCompleted: opacity = 1
                Behavior on opacity { NumberAnimation { duration: 300 } }
            }

            // The bookmark: over the cover's lower start corner.
            Rectangle {
                objectName: "bookmarkButton"
                width: 45
                height: 45
                radius: 22.5
                x: -width / 3
                y: parent.height - height * 2 / 3
                color: PgColors.cardColor
                border.color: PgColors.dividerColor

                AppLoading {
                    objectName: "bookmarkSpinner"
                    anchors.centerIn: parent
                    size: 22
                    visible: page.controller.bookmarkLoading || page.controller.isLoading
                }
                IconImage {
                    id: bookmarkIcon
                    objectName: "bookmarkIcon"
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    visible: !page.controller.bookmarkLoading && !page.controller.isLoading
                    source: page.controller.bookmark ? "qrc:/assets/icons/bookmark_filled.svg"
                                                     : "qrc:/assets/icons/bookmark.svg"
                    color: page.controller.bookmark ? PgColors.primary : PgColors.textColor
                    SequentialAnimation {
                        id: burst
                        NumberAnimation { target: bookmarkIcon; property: "scale"; to: 1.35; duration: 120 }
                        NumberAnimation { target: bookmarkIcon; property: "scale"; to: 1.0; duration: 160 }
                    }
                }
                MouseArea {
                    objectName: "bookmarkTap"
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        burst.restart()
                        page.controller.toggleBookMark()
                    }
                }
            }
        }

        Text {
            objectName: "booksPageTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            y: page.headerOpen > 0.5 ? coverBlock.y + coverBlock.height + 14 : (page.headerPinned - height) / 2
            width: Math.min(parent.width - 140, 480)
            text: page.controller.title
            color: "white"
            font.family: PgColors.fontFamily
            font.pixelSize: 13
            font.bold: true
            wrapMode: Text.Wrap
            maximumLineCount: page.headerOpen > 0.5 ? 2 : 1
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
        }
    }

    // Preview (3 of 8) and buy or read (5 of 8).
    Rectangle {
        id: bottomBar
        objectName: "bottomBar"
        anchors.bottom: parent.bottom
        width: parent.width
        height: 60
        visible: page.controller.canBuy && !page.showPlaceholder && page.controller.hasDetails
        color: PgColors.bottomNavColor

        Rectangle {
            width: parent.width
            height: 1
            color: PgColors.dividerColor
        }

        Row {
            id: buttons
            anchors.centerIn: parent
            width: parent.width - 24
            spacing: 10
            readonly property real share: (buttons.width - (previewButton.visible ? buttons.spacing : 0)) / 8

            CustomButton {
                id: previewButton
                objectName: "previewButton"
                visible: page.controller.showPreviewButton
                width: buttons.share * 3
                height: 44
                color: PgColors.cardColor
                textColor: PgColors.primary
                text: "پیشنمایش"
                fontSize: 14
                loading: page.controller.previewOpening
                onActivated: page.controller.openPreview()
            }
            CustomButton {
                objectName: "mainButton"
                width: previewButton.visible ? buttons.share * 5 : buttons.width
                height: 44
                text: page.controller.mainButtonText
                fontSize: 14
                loading: page.controller.isLoading
                onActivated: page.controller.pressMainButton()
            }
        }
    }

    BuyOptionsSheet {
        controller: page.controller
    }

    AuthorsSheet {
        controller: page.controller
    }
}
