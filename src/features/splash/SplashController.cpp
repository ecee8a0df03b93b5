/*
 * Runs the start-up sequence: wait for the secret store, register the device, check the version,
 * fetch the profile, then push the first screen. checkFirstTime() starts that chain and also
 * serves as its retry. The steps hand on a QFuture<bool>; after a false, the follow-up looks at
 * m_dialog or m_profileFailure to learn why and picks a dialog, the offline library or no move.
 * The outside sees progress through m_stage and m_dialog, and dialogAction() leads from a dialog's
 * button back into the chain. Version time and the required-update message are kept in the record
 * store, so a later start can decide without an answer.
 */
#include "features/splash/SplashController.h"

#include "core/WhenAlive.h"
#include "shell/AccountController.h"
#include "shell/AuthController.h"
#include "shell/Browser.h"
#include "shell/ClientConfig.h"
#include "shell/ConnectionController.h"
#include "shell/Navigator.h"
#include "shell/RouteArgs.h"
#include "shell/Routing.h"
#include "shell/SecretsReady.h"
#include "shell/ServiceRegistry.h"
#include "shell/SettingController.h"
#include "shell/Timers.h"
#include "shell/ToastModel.h"
#include "shell/auth/AuthUsecase.h"
#include "storage/RecordStore.h"
#include "storage/SecretStore.h"
#include "storage/SettingsStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>
#include <QPromise>

Q_LOGGING_CATEGORY(lcSplash, "pagora.splash")

#ifndef PAGORA_BUILD_NUMBER
#define PAGORA_BUILD_NUMBER 100
#endif

namespace pagora::splash {

namespace {

const QString kFirstTimeKey = QStringLiteral("FIRST_TIME");
const QString kTokenKey = QStringLiteral("Token");
const QString kDeviceModelKey = QStringLiteral("DeviceModel");

// QPromise can be moved but not copied, so a shared pointer lets several callbacks hold the same
// one. If the last holder goes away before settle(), the promise's destructor cancels the future
// instead of leaving it pending.
template<class T> std::shared_ptr<QPromise<T>> startedPromise()
{
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    return promise;
}

// The result goes in before finish(), because a finished promise takes no more results. Each path
// through a caller must reach this once, or whoever waits on the future gets no value.
template<class T> void settle(const std::shared_ptr<QPromise<T>> &promise, const T &value)
{
    promise->addResult(value);
    promise->finish();
}

// Accepts a QDateTime or ISO text, the form checkVersion() writes: "1970-01-01T00:00:01.000Z"
// gives 1000. A missing value, another type or unreadable text leaves the time invalid and gives
// nullopt, which checkVersionTime() takes as "no check made yet".
std::optional<qint64> storedTimeMs(const QVariant &value)
{
    QDateTime time;
    if (value.typeId() == QMetaType::QDateTime)
        time = value.toDateTime();
    else if (value.typeId() == QMetaType::QString)
        time = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    return time.toMSecsSinceEpoch();
}

} // namespace

// Quitting goes through the m_quit callable, which dialogAction() runs for kClose; here it ends
// the event loop with code 0.
SplashController::SplashController(std::shared_ptr<shell::AuthRepository> repository, QObject *parent)
    : BaseController(parent)
    , m_quit([] { QCoreApplication::exit(0); })
    , m_auth(std::make_unique<shell::AuthUsecase>(std::move(repository)))
{
}

// Defaulted here, where AuthUsecase.h is included: deleting through the unique_ptr needs the
// complete type.
SplashController::~SplashController() = default;

void SplashController::onInit()
{
    // Orientation and system-bar colours have no meaning for a desktop window.
    shell::ServiceRegistry *registry = shell::ServiceRegistry::instance();
    // An already registered controller is kept. This has to come before checkFirstTime(), which
    // looks the controller up and skips the connectivity call if there is none.
    if (!registry->isRegistered<shell::ConnectionController>())
        registry->put(new shell::ConnectionController);
    checkFirstTime();
}

// Turns a button id into its label. The ids are what dialogAction() compares; the labels are for
// display, and an unknown id yields an empty string.
QString SplashController::buttonText(const QString &id)
{
    if (id == kUpdate)
        return QStringLiteral("دریافت آخرین نسخه");
    if (id == kNotNow)
        return QStringLiteral("فعلا نه");
    if (id == kClose)
        return QStringLiteral("بستن");
    if (id == kOffline)
        return QStringLiteral("نسخه افلاین");
    if (id == kRetry)
        return QStringLiteral("تلاش مجدد");
    if (id == kCopyAddress)
        return QStringLiteral("کپی نشانی");
    return {};
}

// Any one of three signs is enough, tried in turn: the device model key, a non-empty token in the
// settings, a non-empty sign-in record in the secret store. A missing secret store counts as no
// record. The answer is taken when a dialog is built, so an open dialog does not gain the offline
// button later.
bool SplashController::offlineOffered()
{
    // A device registered before (the documented rule), or, on every platform, a signed-in
    // account kept on this device: its stored books can be read without the service.
    storage::SettingsStore *settings = storage::SettingsStore::instance();
    if (settings->contains(kDeviceModelKey))
        return true;
    if (!settings->value(kTokenKey).toString().isEmpty())
        return true;
    storage::SecretStore *secrets = storage::SecretStore::instance();
    return secrets && !secrets->value(storage::SecretStore::kAuthRecordKey).isEmpty();
}

// Just a stored boolean false means the introduction is done. A missing key, a true, or a value of
// another type such as the text "false" gives false here, and the introduction is shown.
bool SplashController::introDone()
{
    storage::SettingsStore *settings = storage::SettingsStore::instance();
    if (!settings->contains(kFirstTimeKey))
        return false;
    const QVariant value = settings->value(kFirstTimeKey);
    return value.typeId() == QMetaType::Bool && !value.toBool();
}

// The stages set in this code are "running", "dialog", "stay" and "done". Setting the current
// stage again emits nothing, which is why showDialog() has its own signal for a dialog that
// replaces another.
void SplashController::setStage(const QString &stage)
{
    if (m_stage == stage)
        return;
    m_stage = stage;
    emit stageChanged();
}

void SplashController::showDialog(const QString &kind, const QString &title, const QString &content,
                                  const QStringList &buttons, const QString &address)
{
    // Built in the order of the ids, so texts[i] is the label of buttons[i].
    QVariantList texts;
    for (const QString &id : buttons)
        texts.append(buttonText(id));
    m_dialogMessage = content;
    // An address belongs to one dialog, so a new one starts without it; showUnopenedAddress() sets
    // it again after this call.
    m_updateAddress.clear();
    m_dialog = {{QStringLiteral("kind"), kind},
                {QStringLiteral("title"), title},
                {QStringLiteral("content"), content},
                {QStringLiteral("buttons"), buttons},
                {QStringLiteral("texts"), texts}};
    if (!address.isEmpty())
        m_dialog.insert(QStringLiteral("address"), address);
    // The stage changes after m_dialog is filled, so a handler of stageChanged already finds the
    // new dialog.
    setStage(QStringLiteral("dialog"));
    emit dialogChanged();
}

// Leaves the stage alone: each caller sets the next one itself. With no dialog open it emits
// nothing.
void SplashController::closeDialog()
{
    if (m_dialog.isEmpty())
        return;
    m_dialog.clear();
    m_dialogMessage.clear();
    m_updateAddress.clear();
    emit dialogChanged();
}

void SplashController::checkFirstTime()
{
    // Needed on a retry: the end of this chain reads an empty m_dialog as "failed without a
    // dialog". A leftover error dialog would make the next failure look as if an update dialog
    // were up, and errorDialog() would be skipped.
    closeDialog();
    setStage(QStringLiteral("running"));
    if (auto *connection = shell::ServiceRegistry::instance()->find<shell::ConnectionController>())
        connection->connectivity();
    // The stored sign-in is read only once the secret store has it (a slow keyring is waited for
    // a little, then given up for the file): a token read too early looks like no sign-in at all.
    core::whenAlive(shell::SecretsReady::wait(this), this, [this] {
        // This step carries no result and so cannot stop the chain; it may show a toast before the
        // device is registered.
        core::whenAlive(tellIfSignInNotRead(), this, [this] {
            core::whenAlive(initPlatformState(), this, [this](bool ok) {
                if (ok) {
                    afterCheckVersion();
                    return;
                }
                // An update dialog now leads the way; anything else was a failure.
                if (m_dialog.isEmpty())
                    errorDialog();
            });
        });
    });
}

QString SplashController::signInNotReadText()
{
    return QStringLiteral("جاکلیدی سیستم به موقع پاسخ نداد و ورود شما خوانده نشد؛ برنامه را دوباره باز کنید یا دوباره وارد شوید.");
}

// Speaks up when three things meet: the keyring read was given up, the settings hold no token, and
// the local records still hold a user. That combination means somebody had signed in here but the
// sign-in could not be read. In the other cases the returned future is ready at once or ends
// silently.
QFuture<void> SplashController::tellIfSignInNotRead()
{
    storage::SecretStore *secrets = storage::SecretStore::instance();
    auto *records = shell::ServiceRegistry::instance()->find<storage::RecordStore>();
    if (!secrets || !records || !secrets->keyringReadGivenUp()
        || !storage::SettingsStore::instance()->value(kTokenKey).toString().isEmpty())
        return QtFuture::makeReadyFuture();
    return core::whenAlive(records->get(shell::AccountController::kAuthCollection, QStringLiteral("user")), this,
                           [](const QVariant &user) {
                               // With no stored user there was no sign-in to miss, as on a fresh
                               // installation, so nothing is said.
                               if (!user.isValid() || user.isNull())
                                   return;
                               qCWarning(lcSplash) << "the keyring did not answer in time; the stored sign-in was not read";
                               shell::ToastModel::instance()->show(signInNotReadText());
                           });
}

// Yields true when the start may go on. A failed registration gives false without running the
// version check; no dialog is open then, so checkFirstTime() shows the error dialog. Without a
// SettingController, registration counts as done.
QFuture<bool> SplashController::initPlatformState()
{
    // Every desktop build follows the Windows order: register the device, then the version.
    auto *settings = shell::ServiceRegistry::instance()->find<shell::SettingController>();
    QFuture<bool> registered = settings ? settings->getPaltformDevices() : QtFuture::makeReadyFuture(true);
    // The version check starts inside a callback, so its future does not exist yet when this
    // method returns. The promise stands in for it and passes the final answer on.
    auto promise = startedPromise<bool>();
    core::whenAlive(registered, this, [this, promise](bool ok) {
        if (!ok) {
            settle(promise, false);
            return;
        }
        core::whenAlive(checkVersion(), this, [promise](bool versionOk) { settle(promise, versionOk); });
    });
    return promise->future();
}

// True means a check is due: nothing readable is stored, the stored time lies ahead of now, or the
// full interval has passed. The limit itself counts, so exactly kVersionCheckIntervalMs after the
// last check is due and one millisecond earlier is not. Without a record store each call says due.
QFuture<bool> SplashController::checkVersionTime()
{
    auto *store = shell::ServiceRegistry::instance()->find<storage::RecordStore>();
    if (!store)
        return QtFuture::makeReadyFuture(true);
    const qint64 now = shell::Timers::instance()->nowMs();
    return core::whenAlive(store->get(kCheckVersionCollection, kCheckVersionKey), this, [now](const QVariant &value) {
        const std::optional<qint64> last = storedTimeMs(value);
        // A time in the future (the clock was moved back) does not postpone the check.
        return !last || *last > now || now - *last >= kVersionCheckIntervalMs;
    });
}

// The optional separates two cases that a plain string would merge: nullopt means no required
// update is known, while an empty string means one is required but came without a message.
// checkVersion() tests for presence, not for text.
QFuture<std::optional<QString>> SplashController::rememberedRequired()
{
    auto *store = shell::ServiceRegistry::instance()->find<storage::RecordStore>();
    if (!store)
        return QtFuture::makeReadyFuture(std::optional<QString>());
    return core::whenAlive(store->get(kCheckVersionCollection, kRequiredKey), this, [](const QVariant &value) {
        if (value.typeId() != QMetaType::QString)
            return std::optional<QString>();
        return std::optional<QString>(value.toString());
    });
}

// Runs for answered requests, not failed ones. "required" stores the message for this client kind,
// so the dialog can be shown later without the service; any other state, an unknown one included,
// removes the mark.
void SplashController::rememberAnswer(const shell::VersionModel &model)
{
    auto *store = shell::ServiceRegistry::instance()->find<storage::RecordStore>();
    if (!store)
        return;
    if (model.state == QLatin1String("required"))
        store->put(kCheckVersionCollection, kRequiredKey, model.messageFor(shell::ClientConfig::current().clientKind()));
    else
        store->remove(kCheckVersionCollection, kRequiredKey);
}

// Yields true to go on with the start, false to stop. On false either an update dialog is already
// open or the request failed with nothing remembered, and the caller tells the two apart by
// m_dialog. Both stored values are read before a new check time is written, since writing first
// would make every check look recent.
QFuture<bool> SplashController::checkVersion()
{
    auto promise = startedPromise<bool>();
    core::whenAlive(rememberedRequired(), this, [this, promise](const std::optional<QString> &required) {
        core::whenAlive(checkVersionTime(), this, [this, promise, required](bool due) {
            // A required update is asked about at every start; the ten-day pause is for the
            // optional one.
            if (!due && !required) {
                settle(promise, true);
                return;
            }
            shell::VersionCommand command;
            command.type = shell::ClientConfig::current().clientKind();
            command.appVersion = QString::number(PAGORA_BUILD_NUMBER);
            // The check counts from the moment it is made, answered or not: offline, the retry
            // (and the next starts for ten days) go on without asking again.
            if (auto *store = shell::ServiceRegistry::instance()->find<storage::RecordStore>()) {
                // Written as UTC text with milliseconds, so storedTimeMs() gets back the same
                // instant whatever the local time zone.
                const qint64 askedAt = shell::Timers::instance()->nowMs();
                store->put(kCheckVersionCollection, kCheckVersionKey,
                           QDateTime::fromMSecsSinceEpoch(askedAt, Qt::UTC).toString(Qt::ISODateWithMs));
            }
            setIsLoading(true);
            ++m_versionRequests;
            core::whenAlive(m_auth->version(command), this,
                            [this, promise, required](const net::Result<shell::VersionModel> &result) {
                // Reset ahead of the branches, so that both a failure and an answer end the
                // loading state.
                setIsLoading(false);
                if (!result.isOk()) {
                    // Unanswered, the last answer stands: a required update is still required.
                    if (required)
                        showRequiredDialog(*required);
                    // Settled after the dialog is up: the false travels to checkFirstTime(), which
                    // would otherwise find m_dialog empty and put the error dialog in its place.
                    settle(promise, false);
                    return;
                }
                rememberAnswer(result.value());
                settle(promise, dialogVersion(result.value()));
            });
        });
    });
    return promise->future();
}

// Returns whether the start may continue at once. "not required" still opens a dialog, as it
// stands for an optional update: kNotNow then resumes the start. "required" offers no such button,
// and any other state lets the start pass.
bool SplashController::dialogVersion(const shell::VersionModel &model)
{
    const QString title = QStringLiteral("بروز رسانی");
    const QString message = model.messageFor(shell::ClientConfig::current().clientKind());
    if (model.state == QLatin1String("not required")) {
        showDialog(QStringLiteral("update"), title, message, {kUpdate, kNotNow});
        return false;
    }
    if (model.state == QLatin1String("required")) {
        showRequiredDialog(message);
        return false;
    }
    if (model.state != QLatin1String("up to date"))
        qCInfo(lcSplash).noquote() << "version answer with an unknown state, taken as up to date:" << model.state;
    return true;
}

// Serves both a fresh answer and a remembered message. There is no kNotNow here, so the ways on
// are quitting, the update page and, if something is stored on this device, the offline library.
void SplashController::showRequiredDialog(const QString &message)
{
    QStringList buttons{kClose, kUpdate};
    if (offlineOffered())
        buttons.append(kOffline);
    showDialog(QStringLiteral("required"), QStringLiteral("بروز رسانی"), message, buttons);
}

// The order matters: the store link is tried before the web page, and openUpdatePage() walks the
// list from the front. Equal addresses are listed once, so a failing page is not tried twice. An
// unset link has no scheme and drops out, which can leave the list empty.
QList<QUrl> SplashController::updatePages()
{
    const shell::ClientConfig &config = shell::ClientConfig::current();
    QList<QUrl> pages;
    for (const QString &text : {config.storeLink(), config.storeWebUrl()}) {
        const QUrl page(text.trimmed(), QUrl::StrictMode);
        // Anything else would be handed to whatever program claims its scheme.
        const bool web = page.scheme() == QLatin1String("https") || page.scheme() == QLatin1String("http");
        if (page.isValid() && web && !page.host().isEmpty() && !pages.contains(page))
            pages.append(page);
    }
    return pages;
}

void SplashController::onVersionUpdate()
{
    if (m_openingUpdate)
        return;
    const QList<QUrl> pages = updatePages();
    if (pages.isEmpty()) {
        qCWarning(lcSplash) << "no web address of the new version is set";
        showUnopenedAddress(QString());
        return;
    }
    // Blocks further presses until openUpdatePage() has finished its last attempt. It is set after
    // the empty-list exit, because that path starts no attempt that could clear it again.
    m_openingUpdate = true;
    openUpdatePage(pages, 0);
}

// Tries pages[at] and, on failure, calls itself for the next; `at` must be a valid index. With two
// pages, a failure at 0 moves on to 1 because 1 < 2; a failure at 1 stops because 2 < 2 is false,
// so the flag is released and the last page's address is shown.
void SplashController::openUpdatePage(const QList<QUrl> &pages, qsizetype at)
{
    shell::Browser::instance()->openChecked(pages.at(at), this, [this, pages, at](bool opened) {
        if (!opened && at + 1 < pages.size()) {
            openUpdatePage(pages, at + 1);
            return;
        }
        m_openingUpdate = false;
        if (opened)
            return; // the dialog stays: a required update is still to be installed
        qCWarning(lcSplash) << "no page of the new version could be opened; its address is shown to the user";
        showUnopenedAddress(pages.last().toString(QUrl::FullyEncoded));
    });
}

// Shows the current dialog again with a note added, keeping its kind, title and buttons. If the
// dialog was closed while the browser was being tried, nothing happens. The note is joined to
// m_dialogMessage rather than to the shown content, so repeated failures do not pile up notes.
void SplashController::showUnopenedAddress(const QString &address)
{
    if (m_dialog.isEmpty())
        return;
    // A copy, because showDialog() overwrites m_dialogMessage and the original text is put back
    // afterwards.
    const QString message = m_dialogMessage;
    QStringList buttons = m_dialog.value(QStringLiteral("buttons")).toStringList();
    if (!address.isEmpty() && !buttons.contains(kCopyAddress))
        buttons.append(kCopyAddress);
    const QString note = address.isEmpty() ? QStringLiteral("نشانی نسخهٔ تازه در تنظیمات برنامه نیامده است.")
                                           : QStringLiteral("مرورگر باز نشد؛ نسخهٔ تازه را از این نشانی بگیرید:");
    showDialog(m_dialog.value(QStringLiteral("kind")).toString(), m_dialog.value(QStringLiteral("title")).toString(),
               message.isEmpty() ? note : message + QStringLiteral("\n\n") + note, buttons, address);
    // showDialog takes what it shows as the dialog's own message; the message stays the service's.
    m_dialogMessage = message;
    // Has to follow showDialog(), which clears the address; set earlier, it would be lost and the
    // copy button would do nothing.
    m_updateAddress = address;
}

void SplashController::copyUpdateAddress()
{
    if (m_updateAddress.isEmpty())
        return;
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(m_updateAddress);
        shell::ToastModel::instance()->show(QStringLiteral("نشانی کپی شد"));
    }
}

QFuture<bool> SplashController::profileRequest()
{
    // A retry must not be judged by the failure of the attempt before it; afterCheckVersion()
    // reads this value.
    m_profileFailure.reset();
    const QVariant token = storage::SettingsStore::instance()->value(kTokenKey);
    auto *auth = shell::ServiceRegistry::instance()->find<shell::AuthController>();
    if (auth && token.typeId() == QMetaType::QString && !token.toString().isEmpty()) {
        // The answer may come after the controller is gone. The guard covers the write to
        // m_profileFailure, while the toast about a refused token does not depend on the
        // controller.
        QPointer<SplashController> self(this);
        return auth->fetchProfile([self](const net::Failure &failure) {
            if (self)
                self->m_profileFailure = failure.kind();
            // Only the service refusing the token means the sign-in has expired.
            if (failure.kind() == net::Failure::Kind::UnAuthorized)
                shell::ToastModel::instance()->show(QStringLiteral("توکن منقضی شده است"));
        });
    }
    // Lets the splash be seen before the first screen replaces it.
    auto promise = startedPromise<bool>();
    shell::Timers::instance()->singleShot(kNoTokenWaitMs, this, [promise] { settle(promise, true); });
    return promise->future();
}

// Runs after a passed version check or after kNotNow, and sorts the profile result by order of
// tests. A connection failure leads to the offline library, any other failure except a refusal to
// the error dialog. That second case includes a false with no recorded failure kind, since an
// empty optional differs from UnAuthorized. A refusal is left to the request layer, and success
// moves to the first screen.
QFuture<void> SplashController::afterCheckVersion()
{
    setStage(QStringLiteral("running"));
    return core::whenAlive(profileRequest(), this, [this](bool ok) {
        if (!ok && m_profileFailure == net::Failure::Kind::Connection) {
            // The service cannot be reached: the stored sign-in still holds; read offline.
            goToLibrary();
            return;
        }
        if (!ok && m_profileFailure != net::Failure::Kind::UnAuthorized) {
            // The service answered, but not with the profile: try again, or go on offline.
            errorDialog();
            return;
        }
        if (!ok) {
            // Refused: the request layer has signed out and moved on to "/Home".
            setStage(QStringLiteral("stay"));
            return;
        }
        keepSignInCopy();
        setStage(QStringLiteral("done"));
        // Taken before the push below changes the current route, and used just when the
        // introduction is already done.
        const QVariantMap started = shell::Navigator::instance()->currentArguments();
        const bool home = introDone();
        shell::pgPushNamedAndRemoveUntil(home ? QStringLiteral("/Home") : QStringLiteral("/Intro"));
        if (home)
            shell::Routing::returnAfterSignIn(started);
    });
}

// Sees to it that the account controller has the sign-in before the next screen. With no token, or
// with a record in the secret store, loading the cached user is enough; otherwise the record is
// rebuilt from the token in the settings.
void SplashController::keepSignInCopy()
{
    auto *account = shell::ServiceRegistry::instance()->find<shell::AccountController>();
    if (!account)
        return;
    const QString token = storage::SettingsStore::instance()->value(kTokenKey).toString();
    storage::SecretStore *secrets = storage::SecretStore::instance();
    const bool readerHasToken = secrets && !secrets->value(storage::SecretStore::kAuthRecordKey).isEmpty();
    if (token.isEmpty() || readerHasToken) {
        account->getUserFromCache();
        return;
    }
    // "Token" is kept, but the sign-in copy of the local records is gone (deleting all data
    // removes it and keeps the settings): without it the reader's own requests would go out with
    // no token and be refused. It is the same sign-in, so it is copied back once the service has
    // taken it (offline, the reader just uses it).
    auto *auth = shell::ServiceRegistry::instance()->find<shell::AuthController>();
    const QJsonObject profile = auth ? auth->profileJson() : QJsonObject();
    // Without a profile there is no user to write into a full record, so the token alone is handed
    // over.
    if (profile.isEmpty()) {
        account->setAuth(token);
        return;
    }
    // The record pairs the token with the profile under "auth" and "user". A profile without a
    // textual phone passes an empty string as the second argument.
    account->setResInCache(QJsonObject{{QStringLiteral("auth"), token}, {QStringLiteral("user"), profile}},
                           profile.value(QStringLiteral("phone")).toString());
}

// Reached from the offline button and from a connection failure of the profile request. If the
// introduction is not done it comes first, and the offline argument is not passed along with it.
void SplashController::goToLibrary()
{
    closeDialog();
    keepSignInCopy();
    setStage(QStringLiteral("done"));
    if (introDone())
        shell::pgPushNamedAndRemoveUntil(QStringLiteral("/Home"), {}, {{shell::RouteArgs::offline, true}});
    else
        shell::pgPushNamedAndRemoveUntil(QStringLiteral("/Intro"));
}

void SplashController::errorDialog()
{
    QStringList buttons{kRetry};
    if (offlineOffered())
        buttons.append(kOffline);
    showDialog(QStringLiteral("error"), QStringLiteral("خطایی پیش آمد."), QStringLiteral("لطفاً دوباره امتحان کنید."),
               buttons);
}

void SplashController::dialogAction(const QString &id)
{
    // Checked against the buttons of the dialog on show. A closed dialog has an empty list, so a
    // late press, or an id this dialog does not offer, is ignored.
    const QStringList offered = m_dialog.value(QStringLiteral("buttons")).toStringList();
    if (!offered.contains(id))
        return;
    if (id == kUpdate) {
        onVersionUpdate(); // the dialog stays
    } else if (id == kNotNow) {
        // afterCheckVersion() does not close the dialog itself. It resumes with the profile, so
        // the version is not asked about a second time.
        closeDialog();
        afterCheckVersion();
    } else if (id == kClose) {
        m_quit();
    } else if (id == kOffline) {
        goToLibrary();
    } else if (id == kRetry) {
        checkFirstTime();
    } else if (id == kCopyAddress) {
        copyUpdateAddress();
    }
}

} // namespace pagora::splash
