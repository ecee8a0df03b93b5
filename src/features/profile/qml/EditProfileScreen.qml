import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Pagora.Shell as Shell
import Pagora.Features
import Pagora.Ui

// The profile editor: the picture and name in a curved header, then a card with three tabs
// (personal, address, education) and the save button.
Page {
    id: page
    objectName: "editProfileScreen"

    required property EditProfileControlles controller
    readonly property real fieldWidth: Math.min(page.width - 60, 560)

    background: Rectangle { color: PgColors.backgroundColor }

    // The curved header behind the picture.
    Item {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        height: 230
        clip: true
        Rectangle {
            y: -200
            width: parent.width
            height: parent.height + 200
            radius: 200
            color: PgColors.primary
        }
    }

    CustomBackButton {
        objectName: "editProfileBack"
        icon.color: "white"
    }

    Text {
        objectName: "editProfileTitle"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 24
        text: Shell.Translate.translate("EditProfile")
        color: "white"
        font.family: PgColors.fontFamily
        font.pixelSize: 16
        font.bold: true
    }

    Flickable {
        anchors.fill: parent
        anchors.topMargin: 60
        contentHeight: content.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: content
            width: page.fieldWidth + 40
            x: (page.width - width) / 2
            spacing: 10

            Item {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 110
                Layout.preferredHeight: 110

                ProfileAvatar {
                    objectName: "editProfileAvatar"
                    anchors.fill: parent
                    visible: !page.controller.pictureLoading
                    source: String(page.controller.pickedPicture) !== "" ? page.controller.pickedPicture
                            : CoverCache.sourceFrom(CoverCache.imageBase, page.controller.imagePath)
                    onClicked: if (!page.controller.pictureLoading) pictureSheet.open()
                }
                // The shimmering round placeholder while the picture is on its way.
                Rectangle {
                    objectName: "editProfileAvatarLoading"
                    anchors.fill: parent
                    radius: width / 2
                    visible: page.controller.pictureLoading
                    color: PgColors.greyN_color(800, 100)
                    SequentialAnimation on opacity {
                        loops: Animation.Infinite
                        running: page.controller.pictureLoading
                        NumberAnimation { to: 0.5; duration: 750 }
                        NumberAnimation { to: 1; duration: 750 }
                    }
                }
            }

            Text {
                objectName: "editProfileUserTitle"
                Layout.alignment: Qt.AlignHCenter
                text: page.controller.userTitle
                color: "white"
                font.family: PgColors.fontFamily
                font.pixelSize: 16
                font.weight: Font.DemiBold
            }

            // The card: loading shimmer, error text, or the three tabs.
            Rectangle {
                objectName: "editProfileCard"
                Layout.fillWidth: true
                Layout.topMargin: 20
                Layout.preferredHeight: page.controller.screenState === EditProfileControlles.Ready ? cardBody.implicitHeight + 32 : 320
                radius: 12
                color: PgColors.cardColor
                border.width: 1
                border.color: PgColors.dividerColor

                ListLoading {
                    objectName: "editProfileLoading"
                    anchors.fill: parent
                    anchors.margins: 16
                    rows: 3
                    rowHeight: 80
                    visible: page.controller.screenState === EditProfileControlles.Loading
                }

                Text {
                    objectName: "editProfileError"
                    anchors.centerIn: parent
                    visible: page.controller.screenState === EditProfileControlles.Error
                    text: "خطایی رخ داد"
                    color: PgColors.textColor
                    font.family: PgColors.fontFamily
                    font.pixelSize: 14
                }

                ColumnLayout {
                    id: cardBody
                    visible: page.controller.screenState === EditProfileControlles.Ready
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 14

                    TabBar {
                        id: tabs
                        objectName: "editProfileTabs"
                        Layout.fillWidth: true
                        currentIndex: page.controller.currentTab
                        onCurrentIndexChanged: page.controller.currentTab = tabs.currentIndex
                        background: Item {}
                        Repeater {
                            model: ["person", "location", "school"]
                            TabButton {
                                required property string modelData
                                required property int index
                                objectName: "editProfileTab" + index
                                icon.source: "qrc:/assets/icons/" + modelData + ".svg"
                                icon.color: tabs.currentIndex === index ? PgColors.primary : PgColors.white_grey_color
                            }
                        }
                    }

                    StackLayout {
                        objectName: "editProfilePages"
                        Layout.fillWidth: true
                        currentIndex: page.controller.currentTab

                        // Personal data.
                        ColumnLayout {
                            spacing: 12
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 10
                                // Both fields from the top of the row: centred, a field the row
                                // made taller slid down over the e-mail label below.
                                LabeledTextField {
                                    objectName: "editProfileFirstName"
                                    Layout.alignment: Qt.AlignTop
                                    Layout.preferredWidth: (cardBody.width - 80) / 3
                                    Layout.fillWidth: true
                                    label: Shell.Translate.translate("FirstName")
                                    initialText: page.controller.firstName
                                    onEdited: (text) => page.controller.firstName = text
                                }
                                LabeledTextField {
                                    objectName: "editProfileLastName"
                                    Layout.alignment: Qt.AlignTop
                                    Layout.preferredWidth: (cardBody.width - 80) * 2 / 3
                                    Layout.fillWidth: true
                                    label: Shell.Translate.translate("LastName")
                                    initialText: page.controller.lastName
                                    onEdited: (text) => page.controller.lastName = text
                                }
                            }
                            LabeledTextField {
                                objectName: "editProfileEmail"
                                Layout.fillWidth: true
                                label: Shell.Translate.translate("Email")
                                initialText: page.controller.email
                                inputMethodHints: Qt.ImhEmailCharactersOnly
                                onEdited: (text) => page.controller.email = text
                            }
                            LabeledTextField {
                                objectName: "editProfilePhone"
                                Layout.fillWidth: true
                                label: Shell.Translate.translate("Phone")
                                initialText: page.controller.phoneText
                                fieldEnabled: false
                            }
                        }

                        // Postal address.
                        ColumnLayout {
                            spacing: 12
                            LabeledTextField {
                                objectName: "editProfilePostCode"
                                Layout.fillWidth: true
                                label: Shell.Translate.translate("PostCode")
                                initialText: page.controller.postalCode
                                inputMethodHints: Qt.ImhDigitsOnly
                                onEdited: (text) => page.controller.postalCode = text
                            }
                            ProfileLookupPicker {
                                objectName: "editProfileCity"
                                Layout.fillWidth: true
                                label: "شهر"
                                options: page.controller.cityOptions
                                shownText: page.controller.cityTitle
                                onChosen: (name, value) => page.controller.choose(EditProfileControlles.City, name, value)
                                onCleared: page.controller.clearChoice(EditProfileControlles.City)
                            }
                            LabeledTextField {
                                objectName: "editProfileAddress"
                                Layout.fillWidth: true
                                label: Shell.Translate.translate("Address")
                                maxLines: 3
                                initialText: page.controller.address
                                onEdited: (text) => page.controller.address = text
                            }
                        }

                        // Education.
                        ColumnLayout {
                            spacing: 12
                            ProfileLookupPicker {
                                objectName: "editProfileDegree"
                                Layout.fillWidth: true
                                label: Shell.Translate.translate("Degree")
                                options: page.controller.degreeOptions
                                shownText: page.controller.degreeTitle
                                onChosen: (name, value) => page.controller.choose(EditProfileControlles.Degree, name, value)
                                onCleared: page.controller.clearChoice(EditProfileControlles.Degree)
                            }
                            ProfileLookupPicker {
                                objectName: "editProfileUniversity"
                                Layout.fillWidth: true
                                label: Shell.Translate.translate("University")
                                options: page.controller.universityOptions
                                shownText: page.controller.universityTitle
                                onChosen: (name, value) => page.controller.choose(EditProfileControlles.University, name, value)
                                onCleared: page.controller.clearChoice(EditProfileControlles.University)
                            }
                            ProfileLookupPicker {
                                objectName: "editProfileField"
                                Layout.fillWidth: true
                                label: Shell.Translate.translate("Field")
                                options: page.controller.studyFieldOptions
                                shownText: page.controller.studyFieldTitle
                                onChosen: (name, value) => page.controller.choose(EditProfileControlles.StudyField, name, value)
                                onCleared: page.controller.clearChoice(EditProfileControlles.StudyField)
                            }
                        }
                    }
                }
            }

            CustomButton {
                objectName: "editProfileSave"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 220
                Layout.preferredHeight: 46
                Layout.topMargin: 10
                text: Shell.Translate.translate("Save")
                fontSize: 14
                enabled: page.controller.screenState === EditProfileControlles.Ready
                loading: page.controller.isLoading
                onActivated: page.controller.editProfile()
            }
        }
    }

    // Where the new picture comes from.
    Popup {
        id: pictureSheet
        objectName: "editProfilePictureSheet"
        parent: Overlay.overlay
        x: 0
        y: parent ? parent.height - height : 0
        width: parent ? parent.width : 0
        height: 130
        modal: true
        padding: 0
        background: Rectangle { color: PgColors.cardColor; radius: 12 }

        Column {
            anchors.fill: parent
            anchors.topMargin: 10
            ItemDelegate {
                objectName: "editProfileGallery"
                width: parent.width
                height: 54
                text: "تصاویر گوشی شما"
                icon.source: "qrc:/assets/icons/select.svg"
                font.family: PgColors.fontFamily
                onClicked: { pictureSheet.close(); pictureChooser.open() }
            }
            ItemDelegate {
                objectName: "editProfileCamera"
                width: parent.width
                height: 54
                text: "دوربین"
                icon.source: "qrc:/assets/icons/camera.svg"
                font.family: PgColors.fontFamily
                onClicked: { pictureSheet.close(); page.controller.imgFromCamera() }
            }
        }
    }

    FileChooser {
        id: pictureChooser
        objectName: "editProfilePictureChooser"
        title: "تصاویر گوشی شما"
        nameFilters: ["تصویرها (*.jpg *.jpeg *.png *.webp *.bmp)"]
        onAccepted: page.controller.imgFromGallery(pictureChooser.selectedFile)
    }
}
