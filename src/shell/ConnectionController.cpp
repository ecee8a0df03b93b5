/*
 * Keeps one connected flag in step with the outcome of the requests sent to the service. Each
 * outcome the transport reports goes through noteReachability(), which drops other hosts and late
 * results, and then apply(), which sets the flag and starts a periodic probe on failure. A probe
 * is itself a request, so its outcome comes back by the same path and ends the probing once the
 * service answers.
 */
#include "shell/ConnectionController.h"

#include "core/WhenAlive.h"
#include "net/HostSlots.h"
#include "net/HttpTransport.h"
#include "net/ServiceContext.h"
#include "shell/ServiceRegistry.h"
#include "shell/Timers.h"

#include <QLoggingCategory>
#include <QNetworkInformation>
#include <QPointer>

Q_LOGGING_CATEGORY(lcConnection, "pagora.connection")

namespace pagora::shell {

ConnectionController::ConnectionController(QObject *parent)
    : BaseController(parent)
{
    connect(net::HttpTransport::instance(), &net::HttpTransport::reachability, this,
            &ConnectionController::noteReachability);
}

ConnectionController::~ConnectionController()
{
    stopProbing();
}

void ConnectionController::setIsConnected(bool connected)
{
    if (m_isConnected == connected)
        return;
    m_isConnected = connected;
    // Stopped before the signal, so listeners already find the probing ended.
    if (connected)
        stopProbing();
    emit isConnectedChanged();
}

bool ConnectionController::isServiceHost(const QUrl &url)
{
    const QString base = net::ServiceContext::instance().baseAddress();
    // While no base address is set, no host counts as the service.
    return !base.isEmpty() && net::HostSlots::keyOf(url) == net::HostSlots::keyOf(QUrl(base));
}

void ConnectionController::noteReachability(quint64 sequence, const QUrl &url, bool answered)
{
    if (!isServiceHost(url))
        return;
    // If request 9 was answered and request 7 then fails, 7 is below 9: the flag stays on and a
    // fresh probe settles the matter.
    if (sequence < m_lastSequence) {
        if (answered != m_isConnected)
            checkNow();
        return;
    }
    m_lastSequence = sequence;
    apply(answered);
}

void ConnectionController::apply(bool connected)
{
    if (connected != m_isConnected)
        qCInfo(lcConnection) << (connected ? "the service answers again" : "the service cannot be reached");
    setIsConnected(connected);
    // Also runs when the flag was already off, since setIsConnected(false) alone starts no timer.
    if (!connected)
        startProbing();
}

void ConnectionController::startProbing()
{
    // A timer id of 0 means none is running; repeated failures share one timer.
    if (m_probeTimer)
        return;
    m_probeTimer = Timers::instance()->periodic(kProbeIntervalMs, this, [this] { probe(); });
    m_probeTimers = Timers::instance();
}

void ConnectionController::stopProbing()
{
    if (!m_probeTimer)
        return;
    // Cancelled on the clock that started it (a test may have swapped the clock since).
    if (m_probeTimers == Timers::instance())
        m_probeTimers->cancel(m_probeTimer);
    m_probeTimer = 0;
    m_probeTimers = nullptr;
}

void ConnectionController::checkNow()
{
    probe();
}

void ConnectionController::probe()
{
    const QString base = net::ServiceContext::instance().baseAddress();
    // One probe at a time: it may take 4000 ms while the timer fires every 2000 ms, so ticks in
    // between are skipped.
    if (m_probing || base.isEmpty())
        return;
    m_probing = true;
    net::OutgoingRequest request;
    request.verb = "GET";
    request.url = QUrl(net::ServiceContext::instance().endpoint());
    // Never longer than any request may stay silent.
    const int idle = net::ServiceContext::instance().idleTimeoutMs();
    // An idle limit of 1500 gives 1500, one of 30000 gives 4000, and zero or less leaves 4000.
    request.timeoutMs = idle > 0 ? qMin(kProbeTimeoutMs, idle) : kProbeTimeoutMs;
    // Any answer will do, and it reaches noteReachability() like every other request's.
    // A question that ends without an answer (cancelled at shut-down) must not stop the asking.
    QPointer<ConnectionController> self(this);
    core::whenAlive(net::HttpTransport::instance()->send(std::move(request)), this,
                    [this](const net::RawReply &) { m_probing = false; })
        .onCanceled(core::lastingContext(), [self] {
            // This handler's context is not the controller, so the guarded pointer tells whether
            // the controller still exists.
            if (self)
                self->m_probing = false;
        });
}

void ConnectionController::followSystemNetwork()
{
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        qCInfo(lcConnection) << "no system network information; the wire alone tells";
        return;
    }
    // The controller is looked up at each change, so none needs to exist yet when this is called.
    QNetworkInformation *info = QNetworkInformation::instance();
    // Whatever the system says, the service is what counts: ask it.
    QObject::connect(info, &QNetworkInformation::reachabilityChanged, info, [](QNetworkInformation::Reachability) {
        if (auto *connection = ServiceRegistry::instance()->find<ConnectionController>())
            connection->checkNow();
    });
}

} // namespace pagora::shell
