#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace pagora::test {

// A pagora-store process for tests: $PAGORA_STORE_BIN on a free loopback port, a fresh data
// folder, the small demo catalogue (generated once and cached under the system temp folder),
// a fixed one-time code. Stops with the object.
class StoreProcess : public QObject
{
    Q_OBJECT
public:
    explicit StoreProcess(QObject *parent = nullptr);
    ~StoreProcess() override;

    // Starts and waits until the service listens. extraArgs go to pagora-store as they are
    // (e.g. {"--latency", "200"}). catalogueDir: serve that folder instead of the cached demo one.
    bool start(const QStringList &extraArgs = {}, const QString &catalogueDir = QString());
    void stop();
    // Starts again after stop() on the same port and the same data (the service coming back).
    bool restart();
    bool isRunning() const;
    QString errorString() const { return m_error; }

    QString baseUrl() const; // "http://127.0.0.1:PORT", no trailing slash
    int port() const { return m_port; }
    qint64 processId() const { return m_process.processId(); }
    QString dataDir() const;

    static QString demoPhone() { return QStringLiteral("09120000000"); }
    static QString demoPhoneNormalised() { return QStringLiteral("989120000000"); }
    static QString demoPassword() { return QStringLiteral("pagora-demo"); }
    static QString demoCode() { return QStringLiteral("123456"); }
    static QString validCoupon() { return QStringLiteral("PAGORA20"); }
    static QString expiredCoupon() { return QStringLiteral("OLD10"); }
    static QString freeCoupon() { return QStringLiteral("FREE100"); }
    // Where the small demo catalogue is cached between test runs.
    static QString cachedCatalogueDir();

    // Fault modes through the loopback admin endpoint. pattern: a regular expression searched in
    // the request path; times: how many answers it affects (-1: until cleared).
    bool setLatency(int ms);
    bool forceStatus(const QString &pattern, int status, int times = -1);
    bool cutBody(const QString &pattern, int times = -1);
    bool slowBody(const QString &pattern, int delayMs, int chunkBytes = 256, int times = -1);
    // A search answer leads with a copy of its first hit on the given page.
    bool strayHit(const QString &pattern, int page, int times = -1);
    bool clearFaults();
    // "up to date", "not required" or "required".
    bool setVersionState(const QString &state);

    // The service's own line for every request it answered ("POST /api/… -> 503"), oldest first,
    // for "what was sent" checks. Kept only when asked for before start().
    void keepRequestLines(bool keep) { m_keepRequestLines = keep; }
    QStringList requestLines() const;

    // Signs the demo account in; the access token, or the empty text on failure.
    QString signInDemo();

    static constexpr int catalogueCacheVersion = 2;

private:
    bool admin(const QByteArray &method, const QString &path, const QByteArray &json);
    bool launch(const QString &portFile);

    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_process;
    int m_port = 0;
    int m_lastPort = 0;
    QString m_bin;
    QStringList m_args;
    QString m_error;
    bool m_keepRequestLines = false;
};

} // namespace pagora::test
