#pragma once

#include "shell/Controller.h"
#include "shell/Navigator.h"

#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <functional>

namespace pagora::shell {
class AuthController;
class ConnectionController;
}

namespace pagora::home {

// The home screen's state: which of the three tabs is shown, its title, the flags that move the
// top band, title, offline badge and go-to-top button, and the answer to the back action. Each
// tab with a page has its own navigator, so screens pushed inside a tab stay in that tab.
class TabBarController : public pagora::shell::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its route")
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(QString tabName READ tabName NOTIFY tabNameChanged)
    Q_PROPERTY(bool isProfileTab READ isProfileTab NOTIFY isProfileTabChanged)
    Q_PROPERTY(bool titleVisible READ titleVisible NOTIFY titleVisibleChanged)
    Q_PROPERTY(bool goTop READ goTop WRITE setGoTop NOTIFY goTopChanged)
    Q_PROPERTY(bool offline READ offline NOTIFY offlineChanged)
    Q_PROPERTY(bool isLoggedIn READ isLoggedIn NOTIFY isLoggedInChanged)
    Q_PROPERTY(bool showAppBar READ checkShowAppBar NOTIFY showAppBarChanged)
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY isConnectedChanged)
    Q_PROPERTY(QStringList tabLabels READ tabLabels CONSTANT)
    Q_PROPERTY(pagora::shell::Navigator *profileNavigator READ profileNavigator CONSTANT)
    Q_PROPERTY(pagora::shell::Navigator *libraryNavigator READ libraryNavigator CONSTANT)

public:
    static constexpr int kTabCount = 3;
    static constexpr int kProfileTab = 0;
    static constexpr int kLibraryTab = 1;
    static constexpr int kShowcaseTab = 2;
    // Two back presses on the first tab at most this far apart close the client.
    static constexpr qint64 kExitWindowMs = 2000;

    explicit TabBarController(QObject *parent = nullptr);
    ~TabBarController() override;

    void onInit() override;
    void onClose() override;

    int currentIndex() const { return m_index; }
    QString tabName() const { return m_tabName; }
    bool isProfileTab() const { return m_isProfileTab; }
    bool titleVisible() const { return m_titleVisible; }
    bool goTop() const { return m_goTop; }
    bool offline() const { return m_offline; }
    bool isLoggedIn() const;
    bool isConnected() const;
    QStringList tabLabels() const;
    shell::Navigator *profileNavigator() const { return m_navigators[kProfileTab]; }
    shell::Navigator *libraryNavigator() const { return m_navigators[kLibraryTab]; }
    Q_INVOKABLE pagora::shell::Navigator *navigatorAt(int index) const;

    // Reads the route arguments: "offline" true starts on the library tab.
    void initArg(const QVariantMap &arguments);
    // Tapping tab `index`; the showcase opens the web store and comes back to the first tab.
    Q_INVOKABLE void selectTab(int index);
    Q_INVOKABLE void setTabName(int index);
    Q_INVOKABLE void checkProfileTab();
    Q_INVOKABLE bool checkShowAppBar() const;
    Q_INVOKABLE void changeOpacity();
    Q_INVOKABLE void setGoTop(bool value);
    Q_INVOKABLE void checkToken();
    // The back action on the home screen: true lets it through (the client closes).
    Q_INVOKABLE bool willpop();
    // What the screen calls on the back action: a back inside a tab's own stack goes back there
    // first; otherwise willpop(), and the client quits when it says so.
    Q_INVOKABLE void backPressed();

    // The web store page: the service base address followed by "/bookstore".
    static QUrl storeUrl();

    // Tests: what opens a page in the browser, and what quits the client.
    // Tests put a recorder here; none: the system browser, checked.
    void setUrlOpener(std::function<bool(const QUrl &)> open) { m_openUrl = std::move(open); }
    void setQuitHandler(std::function<void()> quit) { m_quit = std::move(quit); }

    static QString exitMessage();

signals:
    void currentIndexChanged();
    void tabNameChanged();
    void isProfileTabChanged();
    void titleVisibleChanged();
    void goTopChanged();
    void offlineChanged();
    void isLoggedInChanged();
    void showAppBarChanged();
    void isConnectedChanged();

private:
    void setIndex(int index);
    void setTitle(const QString &title);
    void showTab(int index);

    int m_index = 0;
    QString m_tabName;
    bool m_isProfileTab = false;
    bool m_titleVisible = true;
    bool m_goTop = false;
    bool m_offline = false;
    // No press yet: the first press always warns instead of closing.
    qint64 m_lastBackPressMs = -1;
    std::array<shell::Navigator *, kTabCount> m_navigators{};
    QPointer<shell::AuthController> m_auth;
    QPointer<shell::ConnectionController> m_connection;
    // Opens the web store; when it cannot be opened, the user is told with its address.
    void openWebStore();
    std::function<bool(const QUrl &)> m_openUrl;
    std::function<void()> m_quit;
};

} // namespace pagora::home
