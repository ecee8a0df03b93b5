/*
 * Backs the profile tab by mirroring the shared sign-in profile, loading the reading figures and
 * turning taps, the rating card and the sign-out into calls on the shell. The profile flows one
 * way: the auth controller signals, copyProfile() takes its record and QML reads the copy. The
 * figures go to m_extra, while their basket count goes to the shared ShopState, from which the
 * badge reads it back. The constructor only links to ShopState; the menus, the first copy and the
 * auth links come with onInit(). Asynchronous answers hold a QPointer to the tab, and
 * m_extraRequest lets none but the newest figures count.
 */
#include "features/profile/ProfileTabController.h"

#include "core/validation/PhoneNumber.h"

#include "core/LastingContext.h"
#include "features/profile/ProfileRepositoryImp.h"
#include "shell/AccountController.h"
#include "shell/AuthController.h"
#include "shell/Navigator.h"
#include "shell/Platform.h"
#include "shell/Routing.h"
#include "shell/SignOut.h"
#include "shell/ServiceRegistry.h"
#include "shell/ShopState.h"
#include "shell/Timers.h"
#include "shell/Tools.h"
#include "storage/SettingsStore.h"

#include <QCoreApplication>
#include <QPointer>

namespace pagora::profile {

namespace {

shell::AuthController *auth()
{
    return shell::ServiceRegistry::instance()->find<shell::AuthController>();
}

storage::SettingsStore *settings()
{
    return storage::SettingsStore::instance();
}

// A stored value that does not convert to a number, such as a word, gives the fallback as a
// missing one does.
int storedInt(const QString &key, int fallback)
{
    bool ok = false;
    const int value = settings()->value(key, fallback).toInt(&ok);
    return ok ? value : fallback;
}

// Accepts a real bool or the text "true", for a value that comes back from the settings as text.
// Anything else is false, including the number 1, whose text is "1".
bool storedBool(const QString &key)
{
    const QVariant value = settings()->value(key, false);
    return value.typeId() == QMetaType::Bool ? value.toBool() : value.toString() == QLatin1String("true");
}

} // namespace

ProfileTabController::ProfileTabController(std::shared_ptr<ProfileRepositoryImp> repository, QObject *parent)
    : BaseController(parent)
    , m_repository(repository ? std::move(repository) : std::make_shared<ProfileRepositoryImp>())
    , m_logoList(new ProfileMenuModel(this))
    , m_logoList2(new ProfileMenuModel(this))
{
    // The basket screen sets the counter from every basket answer; the badge follows it.
    connect(shell::ShopState::instance(), &shell::ShopState::basketCountChanged, this,
            &ProfileTabController::basketCountChanged);
    // A settled purchase changes the user's figures (books) and may change the profile the home
    // screen shows: both are fetched again, as a pull would.
    connect(shell::ShopState::instance(), &shell::ShopState::libraryReloadRequested, this, [this] {
        if (isLoggedIn())
            refresh();
    });
}

ProfileTabController::~ProfileTabController() = default;

// The menus and the first profile copy are in place before the signals are connected. A sign-in
// later on goes through onLoginChanged(), which fetches the figures but does not count a start for
// the rating.
void ProfileTabController::onInit()
{
    initLogos();
    copyProfile();
    if (shell::AuthController *a = auth()) {
        connect(a, &shell::AuthController::isLoggedInChanged, this, &ProfileTabController::onLoginChanged);
        connect(a, &shell::AuthController::profileChanged, this, &ProfileTabController::copyProfile);
    }
    // The account's title is part of what userTitle() returns, and that property notifies through
    // profileChanged, so the account's signal is forwarded to it.
    if (auto *account = shell::ServiceRegistry::instance()->find<shell::AccountController>())
        connect(account, &shell::AccountController::userTitleChanged, this, &ProfileTabController::profileChanged);
    if (isLoggedIn()) {
        fetchProfileExtra();
        ratingPopUp();
    }
    getVersion();
}

bool ProfileTabController::isLoggedIn() const
{
    shell::AuthController *a = auth();
    return a && a->isLoggedIn();
}

void ProfileTabController::onLoginChanged()
{
    emit isLoggedInChanged();
    if (isLoggedIn()) {
        copyProfile();
        fetchProfileExtra();
    } else {
        // Nothing of the last user stays on the tab.
        m_extra.reset();
        // Makes an answer still on its way stale; otherwise the last user's figures would fill
        // m_extra again after the sign-out.
        ++m_extraRequest;
        setExtraState(net::StateStatus::initial);
        // Emitted here as well because setExtraState() stays silent when the state was already
        // initial, although m_extra has just been emptied.
        emit extraChanged();
        emit basketCountChanged();
    }
}

void ProfileTabController::copyProfile()
{
    shell::AuthController *a = auth();
    const QJsonObject profile = a ? a->profileJson() : QJsonObject();
    if (profile == m_profile)
        return;
    m_profile = profile;
    emit profileChanged();
}

// The account's title wins when it is not empty; otherwise the profile's "title" is used, and a
// profile without one gives an empty string.
QString ProfileTabController::userTitle() const
{
    if (auto *account = shell::ServiceRegistry::instance()->find<shell::AccountController>()) {
        const QString title = account->userTitle();
        if (!title.isEmpty())
            return title;
    }
    return m_profile.value(QLatin1String("title")).toString();
}

QString ProfileTabController::phone() const
{
    // The service keeps the "98…" form; the header shows the number as the user wrote it.
    return core::localPhoneForm(m_profile.value(QLatin1String("phone")).toString());
}

QString ProfileTabController::imagePath() const
{
    const QJsonValue image = m_profile.value(QLatin1String("image"));
    return image.isString() ? image.toString() : QString();
}

// Changes the tab's own copy, not the auth controller's record. The next copyProfile() that finds
// a difference replaces the whole copy, this path included.
void ProfileTabController::setImagePath(const QString &path)
{
    if (imagePath() == path)
        return;
    m_profile.insert(QStringLiteral("image"), path);
    emit profileChanged();
}

int ProfileTabController::basketCount() const
{
    // Shown once the figures came; from then on the last count heard, the basket's or the figures'.
    return m_extra ? shell::ShopState::instance()->basketCount() : 0;
}

// The state has to be asked too: during a reload m_extra still holds the previous figures, so
// basketCount() alone would keep the badge up.
bool ProfileTabController::basketBadgeVisible() const
{
    return m_extraState != net::StateStatus::loading && basketCount() > 0;
}

// The badge depends on the state as well as on the count, hence the second signal.
void ProfileTabController::setExtraState(net::StateStatus::Status state)
{
    if (m_extraState == state)
        return;
    m_extraState = state;
    emit extraChanged();
    emit basketCountChanged();
}

QFuture<void> ProfileTabController::fetchProfileExtra()
{
    if (!isLoggedIn())
        return QtFuture::makeReadyFuture();
    // With two fetches running as 1 and 2, the answer to 1 finds the counter at 2 and is dropped,
    // in whichever order they arrive.
    const int request = ++m_extraRequest;
    setExtraState(net::StateStatus::loading);
    QPointer<ProfileTabController> self(this);
    return m_repository->getProfileExtra().then(core::lastingContext(), [self, request](const net::Result<ProfileExtraModel> &result) {
        // An answer for a tab that is gone, or overtaken by a newer request, changes nothing.
        if (!self || request != self->m_extraRequest)
            return;
        // A failure leaves the previous figures in m_extra and changes the state alone. On success
        // m_extra is filled before the shared count is set, because basketCount() reads as 0
        // without it.
        if (result.isOk()) {
            self->m_extra = result.value();
            shell::ShopState::instance()->setBasketCount(int(self->m_extra->shoppingCartCount));
        }
        self->setExtraState(result.isOk() ? net::StateStatus::success : net::StateStatus::failure);
        emit self->extraChanged();
        emit self->basketCountChanged();
    });
}

bool ProfileTabController::ratingPopUp()
{
    const int opened = storedInt(kAppOpendTime, 0);
    const int every = storedInt(kRatinShowTime, 3);
    const bool rated = storedBool(kIsRatingRegisterd);
    const bool dontShow = storedBool(kDontShow);
    setShowRateButton(!rated);
    // The number read is that of earlier starts. With the default interval 3, the first start
    // reads 0 and is ruled out explicitly, since 0 % 3 is 0 too; the fourth reads 3 and is due.
    // The test every > 0 must stand before the remainder, or a stored 0 would divide by zero.
    const bool due = opened != 0 && every > 0 && opened % every == 0 && !rated && !dontShow;
    settings()->setValue(kAppOpendTime, opened + 1);
    // Only Android has the store the card sends the user to.
    if (due && shell::Platform::isAndroid()) {
        emit ratingPopUpRequested();
        return true;
    }
    return false;
}

void ProfileTabController::setShowRateButton(bool show)
{
    if (m_showRateButton == show)
        return;
    m_showRateButton = show;
    emit showRateButtonChanged();
}

void ProfileTabController::onRating()
{
    setShowRateButton(false);
    settings()->setValue(kIsRatingRegisterd, true);
    if (m_requestReview) {
        // The delayed call keeps its own copy, so a requester set in the meantime does not alter
        // one already scheduled.
        std::function<void()> request = m_requestReview;
        shell::Timers::instance()->singleShot(200, this, [request] { request(); });
    }
}

// Restarts the count at 1 with an interval of 7: the next start reads 1 and the seventh from now
// reads 7, which is when the card is due again.
void ProfileTabController::ratingLater()
{
    settings()->setValue(kAppOpendTime, 1);
    settings()->setValue(kRatinShowTime, 7);
}

// Stops the card but not the rate button, whose visibility follows the rated flag alone.
void ProfileTabController::ratingNever()
{
    settings()->setValue(kDontShow, true);
}

QFuture<void> ProfileTabController::forgetSignIn()
{
    // The one sign-out of the device: token, cached user and basket, the reader's token and the
    // record collection "auth" go together, as after a 401.
    return shell::SignOut::deleteAuthCollection();
}

QFuture<void> ProfileTabController::signOut()
{
    // A second call during a sign-out returns a finished future at once; it does not wait for the
    // first.
    if (isLoading())
        return QtFuture::makeReadyFuture();
    setIsLoading(true);
    QPointer<ProfileTabController> self(this);
    // The tab hears loggedOut before the route changes, so that it can close its dialog first. The
    // routing and the message run even if the tab is gone, and self is tested again afterwards
    // because the route change may have ended it.
    return forgetSignIn().then(core::lastingContext(), [self] {
        if (self)
            emit self->loggedOut();
        shell::Routing::afterSignOut();
        shell::Tools::showDialog(QStringList{QStringLiteral("شما با موفقیت از حساب کاربری خود خارج شدید")});
        if (self)
            self->setIsLoading(false);
    });
}

QFuture<void> ProfileTabController::refresh()
{
    shell::AuthController *a = auth();
    if (!a)
        return QtFuture::makeReadyFuture();
    QPointer<ProfileTabController> self(this);
    // The profile's outcome is ignored, so the figures are fetched even when it failed. unwrap()
    // flattens the nested future: the caller's future finishes with the figures, not with the
    // profile.
    return a->getProfile().then(core::lastingContext(), [self](bool) {
        if (!self)
            return QtFuture::makeReadyFuture();
        return self->fetchProfileExtra();
    }).unwrap();
}

void ProfileTabController::getVersion()
{
    // Phones show the version under the menus; the desktop shows it in its own about box.
    const QString version = shell::Platform::isPhone() ? QCoreApplication::applicationVersion() : QString();
    if (m_versionText == version)
        return;
    m_versionText = version;
    emit versionTextChanged();
}

// The third text of a row is what QML hands back to runMenu(), so it must match a key of the route
// table there; "exit" is the exception.
void ProfileTabController::initLogos()
{
    m_logoList->setEntries({
        {QStringLiteral("settings"), QStringLiteral("Settings"), QStringLiteral("settings")},
        {QStringLiteral("orders"), QStringLiteral("OrderTracking"), QStringLiteral("orders")},
        {QStringLiteral("basket"), QStringLiteral("Basket"), QStringLiteral("basket")},
        {QStringLiteral("bookmark"), QStringLiteral("Bookmarks"), QStringLiteral("bookmarks")},
    });
    m_logoList2->setEntries({
        {QStringLiteral("logout"), QStringLiteral("Exit"), QStringLiteral("exit")},
    });
}

// A function without a route does nothing, so openRoute() is not called with an empty name.
void ProfileTabController::runMenu(const QString &function)
{
    static const QHash<QString, QString> routes{
        {QStringLiteral("settings"), QStringLiteral("/Settings")},
        {QStringLiteral("orders"), QStringLiteral("/OrderTrackingScreen")},
        {QStringLiteral("basket"), QStringLiteral("/ShoppingCartScreen")},
        {QStringLiteral("bookmarks"), QStringLiteral("/BookmarkScreen")},
    };
    // "exit" asks first: the tab opens its confirmation card and calls logout().
    if (routes.contains(function))
        openRoute(routes.value(function));
}

void ProfileTabController::openRoute(const QString &route)
{
    shell::pgPushNamed(route);
}

void ProfileTabController::showLibrary()
{
    emit shell::Navigator::instance()->homeTabRequested(1);
}

void ProfileTabController::comingSoon()
{
    shell::Tools::showDialog(QStringList{QStringLiteral("بزودی میاد!")});
}

} // namespace pagora::profile
