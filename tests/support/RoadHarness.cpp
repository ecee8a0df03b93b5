#include "support/RoadHarness.h"

#include "support/RoadAnimationClock.h"
#include "support/RoadItems.h"

#include "app/composition/Startup.h"
#include "features/reader/opening/ReaderStore.h"
#include "shell/Navigator.h"
#include "shell/ServiceRegistry.h"
#include "shell/SettingController.h"
#include "shell/VirtualTimers.h"
#include "storage/RecordStore.h"
#include "storage/SecretStore.h"
#include "storage/SettingsStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLineF>
#include <QtMath>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

namespace pagora::test {

namespace {

// A guard against a road that hangs on real I/O; never a measure of the client's time.
constexpr int kWallGuardMs = 60000;
constexpr int kStepMs = 10;
// A user's pace: the hand reaches a control in this long, and types a letter in this long.
// Without it a road would press twice within a control's double-press guard, which no hand does.
// (Keys sent with key() go at once: a road times its own key presses.)
constexpr int kReachMs = 300;
constexpr int kKeyMs = 60;
// The client's clock at a road's first start; input time stamps count from it.
constexpr qint64 kClockOriginMs = 1'700'000'000'000;
// A hand moving the mouse: an event per frame, at most this many pixels a frame on average.
constexpr int kFrameMs = 16;
constexpr qreal kDragPerFrame = 6;
// A hand turning the wheel: one event per notch, this long apart.
constexpr int kNotchMs = 40;

// Whether any stack of screens is still sliding one in or out.
bool anyStackBusy(QQuickItem *item)
{
    if (item->inherits("QQuickStackView") && item->property("busy").toBool())
        return true;
    for (QQuickItem *child : item->childItems()) {
        if (anyStackBusy(child))
            return true;
    }
    return false;
}

} // namespace

RoadHarness::RoadHarness(QObject *parent)
    : QObject(parent), m_clockMs(kClockOriginMs)
{
    // No session bus: the secret store keeps the token in its owner-only file, as on a machine
    // without a keyring, and nothing of this road reaches the user's own keyring.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

RoadHarness::~RoadHarness()
{
    stopClient();
    m_store.stop();
}

bool RoadHarness::fail(const QString &what)
{
    m_error = what;
    qWarning("road: %s", qPrintable(what));
    return false;
}

bool RoadHarness::startStore(const QStringList &extraArgs)
{
    if (!m_store.start(extraArgs))
        return fail(QStringLiteral("pagora-store did not start: ") + m_store.errorString());
    return true;
}

QString RoadHarness::dataDir() const
{
    return m_dataDir ? m_dataDir->path() : QString();
}

QQuickWindow *RoadHarness::window() const
{
    return m_client ? m_client->window() : nullptr;
}

shell::VirtualTimers &RoadHarness::timers()
{
    Q_ASSERT(m_timers);
    return *m_timers;
}

bool RoadHarness::startClient(const QStringList &extraArgs)
{
    if (m_client)
        return fail(QStringLiteral("the client is already running"));
    if (!m_dataDir) {
        m_dataDir = std::make_unique<QTemporaryDir>();
        if (!m_dataDir->isValid())
            return fail(QStringLiteral("no temporary data folder"));
    }
    // The clock goes on from where the last run left it.
    m_timers = std::make_unique<shell::VirtualTimers>(m_clockMs);
    shell::Timers::setInstance(m_timers.get());
    m_animations = std::make_unique<RoadAnimationClock>();
    m_animations->install();
    // Fresh stores, as a new process has: the settings open on this folder, with a secret store
    // of their own.
    storage::SecretStore::setInstance(nullptr);
    m_settings = std::make_unique<storage::SettingsStore>();
    storage::SettingsStore::setInstance(m_settings.get());
    m_quitRequested = false;

    m_client = std::make_unique<app::Startup>(*qApp);
    const QStringList arguments = QStringList{QStringLiteral("pagora"), QStringLiteral("--data-dir"), dataDir(),
                                              QStringLiteral("--service-url"), m_store.baseUrl()}
                                  + extraArgs;
    const int code = m_client->start(arguments, QProcessEnvironment());
    if (code != -1 || !m_client->window()) {
        stopClient();
        return fail(QStringLiteral("the client did not start (exit code %1)").arg(code));
    }
    if (!QTest::qWaitForWindowExposed(m_client->window()))
        return fail(QStringLiteral("the client's window was never shown"));
    // Deleting all data ends the process; here it ends the run.
    if (auto *settings = shell::ServiceRegistry::instance()->find<shell::SettingController>())
        settings->setQuit([this] { m_quitRequested = true; });
    return true;
}

void RoadHarness::stopClient()
{
    if (!m_client)
        return;
    // As at the end of a run: the window and its screens go first; then what the process kept
    // is written out and closed.
    m_client.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shell::Navigator::instance()->clear();
    // The routes' controllers are deleted a little after they leave.
    m_timers->advance(5000);
    shell::ServiceRegistry *registry = shell::ServiceRegistry::instance();
    if (auto *records = registry->find<storage::RecordStore>())
        records->waitForIdle();
    registry->clear();
    reader::ReaderStore::instance()->setRecordStore(nullptr);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (m_settings) {
        QFuture<bool> written = m_settings->flush();
        if (!QTest::qWaitFor([&] { return written.isFinished(); }, kWallGuardMs))
            fail(QStringLiteral("the settings were not written out"));
        if (storage::SecretStore *secrets = storage::SecretStore::instance()) {
            QFuture<void> idle = secrets->whenIdle();
            if (!QTest::qWaitFor([&] { return idle.isFinished(); }, kWallGuardMs))
                fail(QStringLiteral("the secret store did not finish its writes"));
        }
        storage::SettingsStore::setInstance(nullptr);
        m_settings.reset();
        storage::SecretStore::setInstance(nullptr);
    }
    m_clockMs = m_timers->nowMs();
    shell::Timers::setInstance(nullptr);
    m_timers.reset();
    m_animations->uninstall();
    m_animations.reset();
}

bool RoadHarness::startAsNewUser()
{
    return startClient() && waitForItem(QStringLiteral("introScreen"), 20000) && click(QStringLiteral("introSkip"))
           && waitForItem(QStringLiteral("tabBarScreen"));
}

bool RoadHarness::signIn(const QString &phone, const QString &password)
{
    if (!(click(QStringLiteral("homeTab0")) && click(QStringLiteral("profileLoginPhone"))
          && typeInto(QStringLiteral("loginPhone"), phone) && typeInto(QStringLiteral("loginPassword"), password)
          && click(QStringLiteral("loginButton"))))
        return false;
    if (!waitFor([this] { return !clientToken().isEmpty(); }, 20000))
        return fail(QStringLiteral("the sign-in of %1 was not taken (texts shown: %2)").arg(phone, texts().join(QStringLiteral(" | "))));
    return waitForItem(QStringLiteral("tabBarScreen"), 20000);
}

bool RoadHarness::restartClient(const QStringList &extraArgs)
{
    stopClient();
    return startClient(extraArgs);
}

QQuickItem *RoadHarness::item(const QString &name) const
{
    return RoadItems::find(window(), name);
}

QStringList RoadHarness::texts() const
{
    return RoadItems::texts(window());
}

bool RoadHarness::showsText(const QString &text) const
{
    for (const QString &shown : texts()) {
        if (shown.contains(text))
            return true;
    }
    return false;
}

QString RoadHarness::textOf(const QString &name) const
{
    QQuickItem *found = item(name);
    if (!found)
        return {};
    if (RoadItems::isTextItem(found))
        return RoadItems::textOf(found);
    // A control: the texts shown inside it (a button's label, not while its spinner shows).
    QStringList inside;
    QList<QQuickItem *> todo{found};
    while (!todo.isEmpty()) {
        QQuickItem *at = todo.takeFirst();
        if (!at->isVisible() || at->opacity() <= 0)
            continue;
        if (RoadItems::isTextItem(at) && RoadItems::isShown(at) && !RoadItems::textOf(at).isEmpty())
            inside.append(RoadItems::textOf(at));
        todo.append(at->childItems());
    }
    return inside.join(QLatin1Char(' '));
}

QString RoadHarness::currentRoute() const
{
    return shell::Navigator::instance()->currentRoute();
}

bool RoadHarness::waitFor(const std::function<bool()> &condition, int virtualMs)
{
    QElapsedTimer wall;
    wall.start();
    int spent = 0;
    while (!condition()) {
        if (spent >= virtualMs || wall.elapsed() > kWallGuardMs || !m_timers)
            return false;
        QTest::qWait(1);
        if (condition())
            return true;
        step(kStepMs);
        spent += kStepMs;
    }
    return true;
}

bool RoadHarness::waitForItem(const QString &name, int virtualMs)
{
    if (waitFor([&] { return shows(name); }, virtualMs))
        return true;
    return fail(QStringLiteral("\"%1\" never showed (route %2; texts shown: %3)")
                    .arg(name, currentRoute(), texts().join(QStringLiteral(" | "))));
}

bool RoadHarness::waitForGone(const QString &name, int virtualMs)
{
    if (waitFor([&] { return !shows(name); }, virtualMs))
        return true;
    return fail(QStringLiteral("\"%1\" still shows").arg(name));
}

bool RoadHarness::waitForText(const QString &text, int virtualMs)
{
    if (waitFor([&] { return showsText(text); }, virtualMs))
        return true;
    return fail(QStringLiteral("the text \"%1\" never showed (route %2; texts shown: %3)")
                    .arg(text, currentRoute(), texts().join(QStringLiteral(" | "))));
}

bool RoadHarness::waitForRoute(const QString &route, int virtualMs)
{
    if (waitFor([&] { return currentRoute() == route; }, virtualMs))
        return true;
    return fail(QStringLiteral("the route never became %1 (it is %2)").arg(route, currentRoute()));
}

bool RoadHarness::settle(const std::function<bool()> &condition, int wallMs)
{
    if (QTest::qWaitFor(condition, wallMs))
        return true;
    return fail(QStringLiteral("the condition did not hold on real I/O alone"));
}

void RoadHarness::step(int ms)
{
    QCoreApplication::processEvents();
    if (m_timers)
        m_timers->advance(ms);
    if (m_animations)
        m_animations->step(ms);
    QCoreApplication::processEvents();
    drawFrame();
}

void RoadHarness::drawFrame()
{
    // The window draws a frame, as a screen refreshes between a user's looks: items that asked
    // to be laid out anew (a list whose card folded) stand where the user sees them.
    if (QQuickWindow *shown = window()) {
        QEvent update(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(shown, &update);
    }
}

void RoadHarness::passTime(int ms)
{
    for (int spent = 0; spent < ms && m_timers; spent += kStepMs)
        step(qMin(kStepMs, ms - spent));
}

// The item stands where it will be pressed: no stack of screens is sliding and its place on
// screen is the same over a few frames (a sheet has opened, a list has stopped moving).
bool RoadHarness::standsStill(QQuickItem *item)
{
    QPointer<QQuickItem> guard(item);
    QRectF last;
    int same = 0;
    QElapsedTimer wall;
    wall.start();
    while (guard && wall.elapsed() < kWallGuardMs) {
        const QRectF now = RoadItems::shownRect(guard);
        if (now.isEmpty())
            return false;
        const bool busy = anyStackBusy(window()->contentItem());
        same = (!busy && now == last) ? same + 1 : 0;
        if (same >= 3)
            return true;
        last = now;
        QTest::qWait(1);
        step(16);
    }
    return false;
}

QQuickItem *RoadHarness::ready(const QString &name)
{
    if (!window()) {
        fail(QStringLiteral("no client window for \"%1\"").arg(name));
        return nullptr;
    }
    passTime(kReachMs);
    if (!waitForItem(name))
        return nullptr;
    if (!scrollIntoView(name))
        return nullptr;
    QQuickItem *found = item(name);
    if (!found || !standsStill(found)) {
        fail(QStringLiteral("\"%1\" did not come to rest on screen").arg(name));
        return nullptr;
    }
    return item(name);
}

int RoadHarness::nextInputStamp()
{
    const qint64 clock = (m_timers ? m_timers->nowMs() : m_clockMs) - kClockOriginMs;
    // The test library moves its own stamp on with each event it sends (and past the
    // double-click time after a release): the hand's stamps are pushed on with it, never back.
    if (clock + m_stampOffsetMs <= QTest::lastMouseTimestamp)
        m_stampOffsetMs = QTest::lastMouseTimestamp + 1 - clock;
    QTest::lastMouseTimestamp = int(clock + m_stampOffsetMs);
    return QTest::lastMouseTimestamp;
}

void RoadHarness::stampNextMouseEvent()
{
    // The test library adds one to its stamp as it sends.
    QTest::lastMouseTimestamp = nextInputStamp() - 1;
}

void RoadHarness::turnWheel(QPointF place, int notch)
{
    QWheelEvent event(place, window()->mapToGlobal(place), QPoint(), QPoint(0, 120 * notch), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    event.setTimestamp(ulong(nextInputStamp()));
    QGuiApplication::sendEvent(window(), &event);
}

QPointF RoadHarness::placeOf(QQuickItem *target, QPointF at) const
{
    if (at.isNull()) {
        // The middle of what shows of it.
        return RoadItems::shownRect(target).center();
    }
    return target->mapToScene(at);
}

bool RoadHarness::click(const QString &name, QPointF at)
{
    QQuickItem *target = ready(name);
    if (!target)
        return false;
    stampNextMouseEvent();
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, placeOf(target, at).toPoint());
    step(kStepMs);
    return true;
}

bool RoadHarness::press(const QString &name, QPointF at)
{
    QQuickItem *target = ready(name);
    if (!target)
        return false;
    stampNextMouseEvent();
    QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, placeOf(target, at).toPoint());
    return true;
}

bool RoadHarness::release(const QString &name, QPointF at)
{
    QQuickItem *target = item(name);
    if (!target)
        return fail(QStringLiteral("\"%1\" is not shown to release over").arg(name));
    stampNextMouseEvent();
    QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, placeOf(target, at).toPoint());
    return true;
}

bool RoadHarness::drag(const QString &name, QPointF from, QPointF to, int steps)
{
    QQuickItem *target = ready(name);
    if (!target)
        return false;
    const QPointF start = target->mapToScene(from);
    const QPointF end = target->mapToScene(to);
    // A hand's pace: a move per frame, no faster on average than kDragPerFrame, slowing down as
    // it arrives, so that a list follows the hand and is not flung on when it lets go.
    const qreal distance = QLineF(start, end).length();
    const int moves = qMax(steps, qCeil(distance / kDragPerFrame));
    stampNextMouseEvent();
    QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, start.toPoint());
    for (int i = 1; i <= moves; ++i) {
        step(kFrameMs);
        const qreal left = 1.0 - qreal(i) / moves;
        stampNextMouseEvent();
        QTest::mouseMove(window(), (start + (end - start) * (1.0 - left * left)).toPoint());
    }
    step(kFrameMs);
    stampNextMouseEvent();
    QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, end.toPoint());
    step(kStepMs);
    return true;
}

bool RoadHarness::wheel(const QString &name, int notches)
{
    if (!item(name) && !waitForItem(name))
        return false;
    // As a wheel sends a turn: one event per notch, each with its time.
    const QPointF place = RoadItems::shownRect(item(name)).center();
    for (int i = 0; i < qAbs(notches); ++i) {
        if (i > 0)
            passTime(kNotchMs);
        turnWheel(place, notches > 0 ? 1 : -1);
    }
    step(kStepMs);
    return true;
}

bool RoadHarness::scrollIntoView(const QString &name)
{
    QQuickItem *found = RoadItems::findAll(window(), name).value(0);
    for (QQuickItem *candidate : RoadItems::findAll(window(), name)) {
        if (RoadItems::isShown(candidate)) {
            found = candidate;
            break;
        }
    }
    if (!found)
        return fail(QStringLiteral("no item \"%1\" to scroll to").arg(name));
    QQuickItem *scroller = RoadItems::scroller(found);
    // Wheel over the list until the whole item shows (or the list can go no further).
    for (int turn = 0; scroller && turn < 60; ++turn) {
        const QRectF whole = found->mapRectToScene(QRectF(0, 0, found->width(), found->height()));
        const QRectF view = RoadItems::shownRect(scroller);
        if (view.isEmpty() || (whole.top() >= view.top() - 0.5 && whole.bottom() <= view.bottom() + 0.5)
            || (whole.height() > view.height() && whole.intersects(view)))
            break;
        const qreal before = scroller->property("contentY").toReal();
        const QPointF place = view.center();
        turnWheel(place, whole.top() < view.top() ? 1 : -1);
        if (!waitFor([&] { return !scroller->property("moving").toBool(); }, 3000))
            return fail(QStringLiteral("the list around \"%1\" never stopped moving").arg(name));
        if (qFuzzyCompare(before + 1, scroller->property("contentY").toReal() + 1))
            break;
    }
    return true;
}

void RoadHarness::type(const QString &text)
{
    for (const QChar c : text) {
        // Latin letters, digits and signs carry their key; every other letter comes as text
        // alone, as an input method gives it.
        const ushort u = c.toUpper().unicode();
        const Qt::Key code = (u >= 0x20 && u < 0x7f) ? Qt::Key(u) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, window(), code, QString(c), Qt::NoModifier);
        passTime(kKeyMs);
    }
}

void RoadHarness::key(Qt::Key key, Qt::KeyboardModifiers modifiers, int times)
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(window(), key, modifiers);
    step(kStepMs);
}

bool RoadHarness::typeInto(const QString &name, const QString &text)
{
    if (!click(name))
        return false;
    type(text);
    return true;
}

bool RoadHarness::clearField(const QString &name)
{
    if (!click(name))
        return false;
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Backspace);
    return true;
}

QImage RoadHarness::picture() const
{
    return window() ? window()->grabWindow() : QImage();
}

QString RoadHarness::clientToken() const
{
    storage::SettingsStore *settings = storage::SettingsStore::instance();
    return settings ? settings->value(QStringLiteral("Token")).toString() : QString();
}

QJsonObject RoadHarness::service(const QByteArray &method, const QString &path, const QJsonObject &body,
                                 const QString &token, int *status)
{
    QNetworkAccessManager nam;
    QNetworkRequest request{QUrl(m_store.baseUrl() + path)};
    const QString sent = token.isEmpty() ? clientToken() : token;
    if (!sent.isEmpty())
        request.setRawHeader("authorization", sent.toUtf8());
    request.setRawHeader("MacId", "road-check");
    const QByteArray bytes = body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact);
    if (!bytes.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply *reply = nam.sendCustomRequest(request, method, bytes);
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    loop.exec();
    if (status)
        *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return answer;
}

} // namespace pagora::test
