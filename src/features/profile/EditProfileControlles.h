#pragma once

#include "features/profile/EditProfileCommand.h"
#include "shell/BaseController.h"

#include <QFuture>
#include <QJsonObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace pagora::profile {

class AutoCompleteCity;
class AutoCompleteDegree;
class AutoCompleteField;
class AutoCompleteUnivercity;
class AutoCompleteProvider;
class LookupRepositoryImp;
class ProfileRepositoryImp;

// The profile editor: personal data, postal address and education in three tabs, one edit buffer
// per field, the type-ahead pickers, the save and the picture upload. Made by "/EditProfile" and
// gone with it; reads the profile once, at init.
class EditProfileControlles : public pagora::shell::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its route")
    Q_PROPERTY(ScreenState screenState READ screenState NOTIFY screenStateChanged)
    Q_PROPERTY(int currentTab READ currentTab WRITE setCurrentTab NOTIFY currentTabChanged)
    Q_PROPERTY(bool pictureLoading READ pictureLoading NOTIFY pictureChanged)
    Q_PROPERTY(QUrl pickedPicture READ pickedPicture NOTIFY pictureChanged)
    Q_PROPERTY(QString imagePath READ imagePath NOTIFY pictureChanged)
    Q_PROPERTY(QString userTitle READ userTitle NOTIFY userInfoChanged)
    Q_PROPERTY(QString phoneText READ phoneText NOTIFY userInfoChanged)
    Q_PROPERTY(QString firstName READ firstName WRITE setFirstName NOTIFY buffersChanged)
    Q_PROPERTY(QString lastName READ lastName WRITE setLastName NOTIFY buffersChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY buffersChanged)
    Q_PROPERTY(QString postalCode READ postalCode WRITE setPostalCode NOTIFY buffersChanged)
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY buffersChanged)
    Q_PROPERTY(QString cityTitle READ cityTitle NOTIFY buffersChanged)
    Q_PROPERTY(QString degreeTitle READ degreeTitle NOTIFY buffersChanged)
    Q_PROPERTY(QString studyFieldTitle READ studyFieldTitle NOTIFY buffersChanged)
    Q_PROPERTY(QString universityTitle READ universityTitle NOTIFY buffersChanged)
    Q_PROPERTY(pagora::profile::AutoCompleteProvider *cityOptions READ cityOptions CONSTANT)
    Q_PROPERTY(pagora::profile::AutoCompleteProvider *degreeOptions READ degreeOptions CONSTANT)
    Q_PROPERTY(pagora::profile::AutoCompleteProvider *studyFieldOptions READ studyFieldOptions CONSTANT)
    Q_PROPERTY(pagora::profile::AutoCompleteProvider *universityOptions READ universityOptions CONSTANT)

public:
    enum ScreenState { Loading, Ready, Error };
    Q_ENUM(ScreenState)
    // The four pickers, for choose()/clearChoice().
    enum Picker { City, Degree, StudyField, University };
    Q_ENUM(Picker)

    explicit EditProfileControlles(std::shared_ptr<ProfileRepositoryImp> repository = {},
                                   std::shared_ptr<LookupRepositoryImp> lookups = {}, QObject *parent = nullptr);
    ~EditProfileControlles() override;

    void onInit() override { showProfile(); }

    // Fills the buffers from the signed-in profile; the screen becomes ready (or shows its error).
    Q_INVOKABLE void showProfile();
    // The route argument "index": the tab to open on (0 when absent or out of range).
    void openOnTab(const QVariant &index);

    ScreenState screenState() const { return m_screenState; }
    int currentTab() const { return m_currentTab; }
    void setCurrentTab(int tab);
    bool pictureLoading() const { return m_pictureLoading; }
    QUrl pickedPicture() const { return m_pickedPicture; }
    QString imagePath() const;
    QString userTitle() const;
    // "0" and the stored phone without its first two characters ("98…"), "" when there is none.
    QString phoneText() const;
    const QJsonObject &userInfo() const { return m_userInfo; }

    QString firstName() const { return m_command.firstName; }
    void setFirstName(const QString &text);
    QString lastName() const { return m_command.lastName; }
    void setLastName(const QString &text);
    QString email() const { return m_command.email; }
    void setEmail(const QString &text);
    QString postalCode() const { return m_command.postalCode; }
    void setPostalCode(const QString &text);
    QString address() const { return m_command.address; }
    void setAddress(const QString &text);
    QString cityTitle() const { return m_command.city.title; }
    QString degreeTitle() const { return m_command.degree.title; }
    QString studyFieldTitle() const { return m_command.studyField.title; }
    QString universityTitle() const { return m_command.university.title; }

    // A picker's choice: its name into the title buffer and its value into the token buffer.
    Q_INVOKABLE void choose(pagora::profile::EditProfileControlles::Picker picker, const QString &name,
                            const QString &value);
    // The picker's clear button: both buffers emptied (sent as null).
    Q_INVOKABLE void clearChoice(pagora::profile::EditProfileControlles::Picker picker);

    AutoCompleteProvider *cityOptions() const;
    AutoCompleteProvider *degreeOptions() const;
    AutoCompleteProvider *studyFieldOptions() const;
    AutoCompleteProvider *universityOptions() const;

    // The command as it would be sent now.
    const EditProfileCommand &command() const { return m_command; }

    // Checks the postal code and the email, showing the first problem on red. True when valid.
    Q_INVOKABLE bool validate();
    // Validates, then saves. Finishes with true when the service took the update.
    Q_INVOKABLE void editProfile() { save(); }
    QFuture<bool> save();

    // The chosen picture (a local file) is uploaded; a file that is no picture or too large
    // gives a message and uploads nothing. The old picture stays when anything fails.
    Q_INVOKABLE void imgFromGallery(const QUrl &file) { uploadPicture(file); }
    QFuture<bool> uploadPicture(const QUrl &file);
    // The camera: none on the desktop; says so.
    Q_INVOKABLE void imgFromCamera();

signals:
    void screenStateChanged();
    void currentTabChanged();
    void pictureChanged();
    void userInfoChanged();
    void buffersChanged();

private:
    LookupChoice &choiceOf(Picker picker);
    void setScreenState(ScreenState state);
    void setPictureLoading(bool loading);
    static void showError(const QString &text);

    std::shared_ptr<ProfileRepositoryImp> m_repository;
    std::shared_ptr<LookupRepositoryImp> m_lookups;
    QJsonObject m_userInfo;
    EditProfileCommand m_command;
    ScreenState m_screenState = Loading;
    int m_currentTab = 0;
    bool m_pictureLoading = true;
    QUrl m_pickedPicture;
    AutoCompleteCity *m_city;
    AutoCompleteDegree *m_degree;
    AutoCompleteField *m_studyField;
    AutoCompleteUnivercity *m_university;
};

} // namespace pagora::profile
