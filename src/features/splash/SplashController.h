#pragma once

#include "shell/BaseController.h"
#include "net/failures/Failure.h"
#include "shell/auth/VersionModel.h"

#include <QFuture>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <QtQml/qqmlregistration.h>

namespace pagora::shell {
class AccountController;
class AuthRepository;
class AuthUsecase;
class ConnectionController;
class SettingController;
} // namespace pagora::shell

namespace pagora::splash {

// The start check behind the splash screen: device registration, the version check (at most once
// in 10 days), the stored sign-in, then "/Intro" on a first start or "/Home". The dialogs it asks
// for are described by `dialog` ({kind, title, content, buttons, texts, and an address to open by
// hand when the update page did not open}); the screen draws them and calls
// the action of the button taken.
class SplashController : public pagora::shell::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the \"/\" route")
    Q_PROPERTY(QVariantMap dialog READ dialog NOTIFY dialogChanged)

public:
    // Dialog buttons (the ids in dialog.buttons).
    static inline const QString kUpdate = QStringLiteral("update");     // "دریافت آخرین نسخه"
    static inline const QString kNotNow = QStringLiteral("notNow");     // "فعلا نه"
    static inline const QString kClose = QStringLiteral("close");       // "بستن"
    static inline const QString kOffline = QStringLiteral("offline");   // "نسخه افلاین"
    static inline const QString kRetry = QStringLiteral("retry");       // "تلاش مجدد"
    static inline const QString kCopyAddress = QStringLiteral("copyAddress"); // "کپی نشانی"

    static inline const QString kCheckVersionCollection = QStringLiteral("checkVersion");
    static inline const QString kCheckVersionKey = QStringLiteral("time");
    // The message of a "required" answer, kept until a check answers otherwise: a required update
    // is asked for at every start, not only once in ten days.
    static inline const QString kRequiredKey = QStringLiteral("required");
    static constexpr qint64 kVersionCheckIntervalMs = 10LL * 24 * 60 * 60 * 1000;
    static constexpr int kNoTokenWaitMs = 1000;

    explicit SplashController(std::shared_ptr<shell::AuthRepository> repository = {}, QObject *parent = nullptr);
    ~SplashController() override;

    void onInit() override;

    QVariantMap dialog() const { return m_dialog; }
    static QString buttonText(const QString &id);
    // Told when the keyring did not answer in time and a sign-in of an earlier run is on record:
    // the user is signed out for this run, and knows why.
    static QString signInNotReadText();

    // The whole start check; the retry button runs it again.
    Q_INVOKABLE void checkFirstTime();
    QFuture<bool> initPlatformState();
    QFuture<bool> checkVersion();
    QFuture<bool> checkVersionTime();
    // The message of the last "required" answer, when no check has answered otherwise since.
    QFuture<std::optional<QString>> rememberedRequired();
    // true: go on at once; false: a dialog now decides.
    bool dialogVersion(const shell::VersionModel &model);
    // Hands the page of the new version to the browser (the application store's page, then the
    // web page); when none opens, the dialog shows the address and offers to copy it.
    Q_INVOKABLE void onVersionUpdate();
    // The pages the update button may open, in order: only web (http, https) addresses.
    static QList<QUrl> updatePages();
    // The address shown for opening by hand; empty while no update page has failed to open.
    QString updateAddress() const { return m_updateAddress; }
    QFuture<bool> profileRequest();
    QFuture<void> afterCheckVersion();
    Q_INVOKABLE void goToLibrary();
    void errorDialog();

    // A button of the dialog on show.
    Q_INVOKABLE void dialogAction(const QString &id);

    // How the check went, for the screen and tests: "running", "dialog", "done", "stay".
    QString stage() const { return m_stage; }
    // Number of version requests made by this controller.
    int versionRequests() const { return m_versionRequests; }

    // Replaceable for tests: leaving the process.
    void setQuitHandler(std::function<void()> quit) { m_quit = std::move(quit); }

signals:
    void dialogChanged();
    void stageChanged();

private:
    void showDialog(const QString &kind, const QString &title, const QString &content, const QStringList &buttons,
                    const QString &address = {});
    void closeDialog();
    void setStage(const QString &stage);
    // "نسخه افلاین" is offered: a device registered before, or a signed-in account kept here.
    static bool offlineOffered();
    static bool introDone();
    void showRequiredDialog(const QString &message);
    // After the stored sign-in was accepted (or, offline, kept): the reader's token and the
    // sign-in copy, restored from "Token" when the local records lost them.
    void keepSignInCopy();
    void rememberAnswer(const shell::VersionModel &model);
    // After the secrets are in: the keyring was given up, no token came, yet the records keep a
    // signed-in user's profile. Says so (a toast and the log); signs nothing out or in.
    QFuture<void> tellIfSignInNotRead();
    void openUpdatePage(const QList<QUrl> &pages, qsizetype at);
    // The dialog on show, with the address to open by hand under its message ("" when no web
    // address is set at all) and the copy button.
    void showUnopenedAddress(const QString &address);
    void copyUpdateAddress();

    QVariantMap m_dialog;
    QString m_stage;
    int m_versionRequests = 0;
    std::function<void()> m_quit;
    // The dialog's own message, before any note was added under it.
    QString m_dialogMessage;
    QString m_updateAddress;
    // A press of the update button while the browser is still being asked does nothing.
    bool m_openingUpdate = false;
    std::unique_ptr<shell::AuthUsecase> m_auth;
    // Why the last profile request failed (none when it did not fail or was not made).
    std::optional<net::Failure::Kind> m_profileFailure;
};

} // namespace pagora::splash
