#pragma once

#include "support/StoreProcess.h"

#include <QJsonObject>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QQuickItem;
class QQuickWindow;

namespace pagora::app {
class Startup;
}
namespace pagora::shell {
class VirtualTimers;
}
namespace pagora::storage {
class SettingsStore;
}

// A road's step: fails the test with what the step waited for and what showed instead.
#define ROAD_VERIFY(road, step) QVERIFY2((step), qPrintable((road).lastError()))

namespace pagora::test {

class RoadAnimationClock;

// The whole client as `main` starts it (app::Startup: Main.qml, every route, the real settings
// and record stores in a data folder of its own, the secret store's file fallback), offscreen, in
// the test process, against its own pagora-store — driven only as a user drives it: a press,
// click, drag, wheel or key at the place where a named item shows, waiting for what a user waits
// for. Time is virtual: the client's own delays (shell::Timers) and the window's animations run
// together when a wait moves the clock, never on their own.
//
//   RoadHarness road;
//   QVERIFY2(road.startStore(), qPrintable(road.store().errorString()));
//   QVERIFY(road.startClient());
//   QVERIFY(road.waitForItem("loginPhone"));
//   QVERIFY(road.click("loginPhone"));
//   road.type("09120000000");
//
// Items are found by objectName, else by Accessible.name, and only where they show. Every
// failing step says what it waited for (lastError(), also printed as a warning).
class RoadHarness : public QObject
{
    Q_OBJECT
public:
    explicit RoadHarness(QObject *parent = nullptr);
    ~RoadHarness() override;

    // The service. extraArgs go to pagora-store (e.g. {"--latency", "200"}).
    bool startStore(const QStringList &extraArgs = {});
    StoreProcess &store() { return m_store; }
    // The service goes away mid-road, and comes back on the same address with the same data.
    void stopStore() { m_store.stop(); }
    bool restartStore() { return m_store.restart(); }

    // Starts the client on this road's data folder (made on the first start, kept after).
    // extraArgs are added to the command line.
    bool startClient(const QStringList &extraArgs = {});
    // Ends the client as the end of a run does: its window and screens go, its stores are
    // written out and closed; the data folder stays for the next start.
    void stopClient();
    bool restartClient(const QStringList &extraArgs = {});
    bool isClientRunning() const { return m_client != nullptr; }
    // The first start of a new user, as far as the home screen: the client starts, the
    // introduction is skipped with its own button.
    bool startAsNewUser();
    // Signs in through the window: the profile tab's sign-in entry, the phone and the password,
    // the button; true once the client holds a token and shows the home screen again.
    bool signIn(const QString &phone = StoreProcess::demoPhone(), const QString &password = StoreProcess::demoPassword());
    // The client ended the process on its own (delete all data, the exit dialog): the window
    // would be gone. stopClient() and startClient() are the next start.
    bool quitRequested() const { return m_quitRequested; }
    QString dataDir() const;
    QQuickWindow *window() const;
    shell::VirtualTimers &timers();

    // What the user sees.
    QQuickItem *item(const QString &name) const;
    bool shows(const QString &name) const { return item(name) != nullptr; }
    QStringList texts() const;
    // Whether a shown text contains `text`.
    bool showsText(const QString &text) const;
    // What a shown item shows: a text item's text; for a control, the texts shown inside it
    // (a button's label, none while its spinner turns).
    QString textOf(const QString &name) const;
    QString currentRoute() const;

    // Waiting: events and real I/O run, and virtual time moves in 10 ms steps (each ending with
    // a frame drawn), until the condition holds or virtualMs of client time have passed.
    bool waitFor(const std::function<bool()> &condition, int virtualMs = 5000);
    bool waitForItem(const QString &name, int virtualMs = 5000);
    bool waitForGone(const QString &name, int virtualMs = 5000);
    bool waitForText(const QString &text, int virtualMs = 5000);
    bool waitForRoute(const QString &route, int virtualMs = 5000);
    // Real I/O only; the client's clock stands still (for "nothing happens meanwhile" checks).
    bool settle(const std::function<bool()> &condition, int wallMs = 15000);
    // Moves the client's clock by ms, with events running on the way.
    void passTime(int ms);

    // Input at the on-screen place of the named item (it is waited for, scrolled into view and
    // must stand still first), at a user's pace (the client's clock moves 300 ms before a press
    // and 60 ms per typed letter; key() sends at once). at: a point in the item's own coordinates (its centre when null).
    bool click(const QString &name, QPointF at = {});
    bool press(const QString &name, QPointF at = {});
    bool release(const QString &name, QPointF at = {});
    // A drag with the left button from one point of the item to another (item coordinates), at a
    // hand's pace: at least `steps` moves, one per frame (16 ms of the client's time), slowing
    // down as the hand arrives, so that a list follows it rather than being flung.
    bool drag(const QString &name, QPointF from, QPointF to, int steps = 8);
    // Wheel notches over the item (positive: away from the user, the page moves up), one event
    // per notch, 40 ms of the client's time apart, as a wheel turned by hand sends them.
    bool wheel(const QString &name, int notches);
    // Clicks the field, then types the text into it.
    bool typeInto(const QString &name, const QString &text);
    // Clicks the field, selects all its text and deletes it.
    bool clearField(const QString &name);
    // Keys to the focused item.
    void type(const QString &text);
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int times = 1);
    bool scrollIntoView(const QString &name);
    // The window's picture as the user sees it now.
    QImage picture() const;

    // The service's state, through HTTP to the same pagora-store. token: the access token to
    // send (the client's own when empty). status: the HTTP status, when given.
    QJsonObject service(const QByteArray &method, const QString &path, const QJsonObject &body = {},
                        const QString &token = QString(), int *status = nullptr);
    // The client's access token as it keeps it (settings "Token"), empty when signed out.
    QString clientToken() const;

    QString lastError() const { return m_error; }

private:
    bool fail(const QString &what);
    QQuickItem *ready(const QString &name);
    bool standsStill(QQuickItem *item);
    QPointF placeOf(QQuickItem *item, QPointF at) const;
    // Input carries the time a hand sends it at: the client's clock (lists and flicks measure
    // speeds by it), always later than the event before.
    int nextInputStamp();
    void stampNextMouseEvent();
    // One notch of the wheel at a place in the window (positive: away from the user).
    void turnWheel(QPointF place, int notch);
    // One step of the client's time: events, then its timers and animations move on by ms.
    void step(int ms);
    void drawFrame();

    StoreProcess m_store;
    std::unique_ptr<QTemporaryDir> m_dataDir;
    std::unique_ptr<shell::VirtualTimers> m_timers;
    std::unique_ptr<RoadAnimationClock> m_animations;
    std::unique_ptr<storage::SettingsStore> m_settings;
    std::unique_ptr<app::Startup> m_client;
    qint64 m_clockMs;
    qint64 m_stampOffsetMs = 0;
    bool m_quitRequested = false;
    QString m_error;
};

} // namespace pagora::test
