/*
 * Drives the home screen by keeping the tab index, title, profile flag and top-bar visibility in
 * step. Tab changes run through showTab(), which sets the index first because the later steps work
 * from it. Start-up follows the same order after the tab navigators exist and the route arguments
 * are read. Login and connection changes come in as signals from shared controllers, held through
 * guarded pointers that may be null. A back press is offered to the current tab's navigator, then
 * to willpop(), and only then quits.
 */
#include "features/home/TabBarController.h"

#include "shell/Browser.h"
#include "shell/Tools.h"

#include "net/ServiceContext.h"
#include "shell/AccountController.h"
#include "shell/AuthController.h"
#include "shell/ConnectionController.h"
#include "shell/Navigator.h"
#include "shell/RouteArgs.h"
#include "shell/ServiceRegistry.h"
#include "shell/Timers.h"
#include "shell/Tools.h"

#include <QCoreApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcHome, "pagora.home")

namespace pagora::home {

namespace {
const QString kProfileRoute = QStringLiteral("/ProfileTab");
const QString kLibraryRoute = QStringLiteral("/Library");
} // namespace

// The default quit is queued, so the back handler that asked for it returns before the application
// starts to shut down.
TabBarController::TabBarController(QObject *parent)
    : shell::Controller(parent)
    , m_quit([] { QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection); })
{
}

TabBarController::~TabBarController() = default;

QString TabBarController::exitMessage()
{
    return QStringLiteral("برای خروج از برنامه دوباره دکمه بازگشت را بفشارید.");
}

QStringList TabBarController::tabLabels() const
{
    // Position is the tab index: 0 profile, 1 library, 2 showcase. Reordering the labels means
    // changing the kProfileTab, kLibraryTab and kShowcaseTab constants too.
    return {QStringLiteral("کاربری"), QStringLiteral("کتابخانه"), QStringLiteral("ویترین")};
}

QUrl TabBarController::storeUrl()
{
    QString base = net::ServiceContext::instance().baseAddress();
    // A base ending in "/" or "//" still yields a single slash before "bookstore".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + QStringLiteral("/bookstore"));
}

void TabBarController::onInit()
{
    shell::ServiceRegistry *registry = shell::ServiceRegistry::instance();
    m_auth = registry->find<shell::AuthController>();
    if (m_auth) {
        // Top-bar visibility is computed from the login state as well, so its own signal must
        // follow or bindings on it would go stale.
        connect(m_auth, &shell::AuthController::isLoggedInChanged, this, [this] {
            emit isLoggedInChanged();
            emit showAppBarChanged();
        });
    }
    if (auto *account = registry->find<shell::AccountController>())
        m_connection = account->connectionStat();
    if (m_connection)
        connect(m_connection, &shell::ConnectionController::isConnectedChanged, this, &TabBarController::isConnectedChanged);
    // Sign-out brings the first tab back.
    connect(shell::Navigator::instance(), &shell::Navigator::homeTabRequested, this, [this](int index) {
        // The showcase has no page to show, so a request for it is dropped like one out of range.
        if (index >= 0 && index < kTabCount && index != kShowcaseTab)
            showTab(index);
    });

    // One navigator per tab with a page; its first route is the tab's page.
    m_navigators[kProfileTab] = new shell::Navigator(this);
    m_navigators[kLibraryTab] = new shell::Navigator(this);
    // The tab pages slide out with the home screen: their controllers stay as long as the home
    // screen's own do, or the pages would read controllers already gone.
    for (shell::Navigator *tab : m_navigators) {
        // The showcase slot stays null, which is why loops over this array test each entry.
        if (tab)
            tab->setReleaseDelayMs(shell::Navigator::instance()->releaseDelayMs());
    }
    m_navigators[kProfileTab]->pushNamed(kProfileRoute);
    m_navigators[kLibraryTab]->pushNamed(kLibraryRoute);

    // The arguments may move the index to the library tab, so the title and profile flag are
    // worked out afterwards. The flag starts false while the index starts at 0, so a normal start
    // announces the profile tab here.
    initArg(shell::Navigator::instance()->currentArguments());
    setTabName(m_index);
    checkToken();
    checkProfileTab();
}

void TabBarController::onClose()
{
    for (shell::Navigator *navigator : m_navigators) {
        if (navigator)
            navigator->clear();
    }
}

shell::Navigator *TabBarController::navigatorAt(int index) const
{
    // Null comes back for an index out of range and also for the showcase tab.
    if (index < 0 || index >= kTabCount)
        return nullptr;
    return m_navigators[index];
}

bool TabBarController::isLoggedIn() const
{
    return m_auth && m_auth->isLoggedIn();
}

bool TabBarController::isConnected() const
{
    // With no connection controller the screen counts as connected.
    return !m_connection || m_connection->isConnected();
}

void TabBarController::initArg(const QVariantMap &arguments)
{
    const QVariant offline = arguments.value(shell::RouteArgs::offline);
    // Only a real boolean true counts: a missing key, the number 1 or the text "true" leaves the
    // normal start.
    if (offline.typeId() != QMetaType::Bool || !offline.toBool())
        return;
    if (!m_offline) {
        m_offline = true;
        emit offlineChanged();
    }
    setIndex(kLibraryTab);
}

void TabBarController::setIndex(int index)
{
    if (m_index == index)
        return;
    m_index = index;
    emit currentIndexChanged();
}

void TabBarController::setTitle(const QString &title)
{
    if (m_tabName == title)
        return;
    m_tabName = title;
    emit tabNameChanged();
}

void TabBarController::showTab(int index)
{
    setIndex(index);
    setTabName(index);
    checkProfileTab();
}

void TabBarController::selectTab(int index)
{
    if (index < 0 || index >= kTabCount)
        return;
    if (index == kShowcaseTab) {
        // The showcase is the service's web store: open it and stay on the first tab.
        openWebStore();
        index = kProfileTab;
    }
    showTab(index);
}

void TabBarController::openWebStore()
{
    const QUrl url = storeUrl();
    // The address is captured by value because the answer can arrive after this function has
    // returned.
    auto tellIfNot = [url](bool opened) {
        if (opened)
            return;
        qCWarning(lcHome) << "the web store could not be opened";
        shell::Tools::showDialog(QStringList{QStringLiteral("مرورگر باز نشد؛ فروشگاه در این نشانی است: ")
                                             + url.toString(QUrl::FullyEncoded)});
    };
    if (m_openUrl) {
        tellIfNot(m_openUrl(url));
        return;
    }
    // The system's word comes once its opener has run.
    shell::Browser::instance()->openChecked(url, this, tellIfNot);
}

void TabBarController::setTabName(int index)
{
    switch (index) {
    case kLibraryTab:
        setTitle(QStringLiteral("کتابخانه"));
        break;
    case kShowcaseTab:
        setTitle(QStringLiteral("خانه"));
        break;
    case kProfileTab:
        // The token check comes before isLoggedIn() is read, so a login state it changes at once
        // already decides the title.
        checkToken();
        // Signed in, the top bar is hidden on this tab and its title stays as it was.
        if (!isLoggedIn())
            setTitle(QStringLiteral("پروفایل"));
        break;
    default:
        break;
    }
}

void TabBarController::checkProfileTab()
{
    const bool profile = m_index == kProfileTab;
    if (m_isProfileTab == profile)
        return;
    m_isProfileTab = profile;
    emit isProfileTabChanged();
    emit showAppBarChanged();
}

bool TabBarController::checkShowAppBar() const
{
    return !(m_isProfileTab && isLoggedIn());
}

void TabBarController::changeOpacity()
{
    m_titleVisible = !m_titleVisible;
    emit titleVisibleChanged();
}

void TabBarController::setGoTop(bool value)
{
    if (m_goTop == value)
        return;
    m_goTop = value;
    emit goTopChanged();
}

void TabBarController::checkToken()
{
    if (m_auth)
        m_auth->checkToken();
}

bool TabBarController::willpop()
{
    // From another tab, back leads to the first tab and does not count as the first of the two
    // closing presses.
    if (m_index != kProfileTab) {
        showTab(kProfileTab);
        return false;
    }
    const qint64 now = shell::Timers::instance()->nowMs();
    // With a 2000 ms window, presses at 10000 and 12000 close the client; a second press at 12001
    // warns again and starts a new window.
    if (m_lastBackPressMs >= 0 && now - m_lastBackPressMs <= kExitWindowMs)
        return true;
    m_lastBackPressMs = now;
    shell::Tools::showDialog(QStringList{exitMessage()});
    return false;
}

void TabBarController::backPressed()
{
    shell::Navigator *tab = navigatorAt(m_index);
    // A successful pop uses up the press, so the exit countdown is untouched while the tab still
    // has screens to leave.
    if (tab && tab->pop())
        return;
    if (willpop() && m_quit)
        m_quit();
}

} // namespace pagora::home
