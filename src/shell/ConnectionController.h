#pragma once

#include "shell/BaseController.h"

#include <QUrl>

namespace pagora::shell {

class Timers;

// Whether the service can be reached: the one flag every offline branch reads (the home badge,
// the library, the download, the basket, the reader). It follows what the wire says. A request
// to the service that cannot reach it (refused, unreachable, timed out, no such name) turns it
// off; any answer of the service, whatever its status, turns it on. While the wire has said it
// is off, the service is asked again every few seconds, so the flag comes back on its own once
// the service answers; a change the system reports about its network asks at once.
class ConnectionController : public pagora::shell::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("registered by AccountController")
    Q_PROPERTY(bool isConnected READ isConnected WRITE setIsConnected NOTIFY isConnectedChanged)

public:
    // How often the service is asked while it cannot be reached, and how long one such question
    // may take: together they bound how long the flag lags behind a service that came back.
    static constexpr int kProbeIntervalMs = 2000;
    static constexpr int kProbeTimeoutMs = 4000;

    explicit ConnectionController(QObject *parent = nullptr);
    ~ConnectionController() override;

    bool isConnected() const { return m_isConnected; }
    // Sets the flag as it is told; asking the service again is left to what the wire says.
    void setIsConnected(bool connected);
    Q_INVOKABLE void connectivity() { setIsConnected(true); }

    // What the wire said of request number `sequence` (in sending order) to `url`. Requests to
    // other hosts than the service's say nothing. An outcome older than the one the flag already
    // follows cannot overrule it (a request that hung for a minute, then failed, after newer
    // ones were answered); when it disagrees, the service is asked at once instead.
    void noteReachability(quint64 sequence, const QUrl &url, bool answered);
    // Asks the service now (the system reported a change of its network); does nothing while a
    // question is already on its way.
    Q_INVOKABLE void checkNow();

    // Reports changes of the system's network information to every ConnectionController, when
    // the platform has such a source. Called once by the application at start-up.
    static void followSystemNetwork();

signals:
    void isConnectedChanged();

private:
    void apply(bool connected);
    void startProbing();
    void stopProbing();
    void probe();
    static bool isServiceHost(const QUrl &url);

    bool m_isConnected = true;
    quint64 m_lastSequence = 0;
    int m_probeTimer = 0;
    Timers *m_probeTimers = nullptr;
    bool m_probing = false;
};

} // namespace pagora::shell
