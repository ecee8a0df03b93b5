/*
 * Runs the pagora-store executable as a child process and steers it over loopback HTTP. start()
 * builds the arguments around a fresh temporary folder, then launch() spawns the process and polls
 * a port file until a port number appears; base URL, admin calls and sign-in depend on that port.
 * stop() remembers the port and clears it, so that restart() can relaunch with the stored
 * arguments on the same port and data. The fault setters each build a small JSON body and pass it
 * through admin(), which blocks in a local event loop. Failures in starting leave their reason in
 * m_error.
 */
#include "support/StoreProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#endif

namespace pagora::test {

StoreProcess::StoreProcess(QObject *parent)
    : QObject(parent)
{
}

// Stopping here, before the members go, gives the service its chance to end on terminate() while
// its folder still exists.
StoreProcess::~StoreProcess()
{
    stop();
}

// The version is part of the folder name, so raising catalogueCacheVersion makes the next run use
// a new folder: 2 gives "pagora-store-catalogue-small-v2".
QString StoreProcess::cachedCatalogueDir()
{
    return QDir::temp().filePath(QStringLiteral("pagora-store-catalogue-small-v%1").arg(catalogueCacheVersion));
}

// This is the temporary root, which also holds the port file and both logs; the service is given
// the "data" folder inside it. Empty before the first start().
QString StoreProcess::dataDir() const
{
    return m_dir ? m_dir->path() : QString();
}

// Meaningful only while m_port is set; after stop() the port in it is 0.
QString StoreProcess::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

// A process still in QProcess's Starting state does not count as running.
bool StoreProcess::isRunning() const
{
    return m_process.state() == QProcess::Running;
}

bool StoreProcess::start(const QStringList &extraArgs, const QString &catalogueDir)
{
    // The old service must be gone before its temporary folder is replaced below.
    stop();
    const QString bin = qEnvironmentVariable("PAGORA_STORE_BIN");
    if (bin.isEmpty() || !QFile::exists(bin)) {
        m_error = QStringLiteral("PAGORA_STORE_BIN is not set to the pagora-store executable");
        return false;
    }
    // Assigning a new folder deletes the previous one, so logs and data of an earlier start() end
    // here; restart() keeps them.
    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString catalogue = catalogueDir.isEmpty() ? cachedCatalogueDir() : catalogueDir;
    const QString portFile = m_dir->filePath(QStringLiteral("port"));
    // Port 0 lets the system pick a free port, so parallel test programs do not collide; the
    // number chosen comes back through the port file.
    QStringList args{QStringLiteral("--data-dir"), m_dir->filePath(QStringLiteral("data")),
                     QStringLiteral("--catalogue-dir"), catalogue,
                     QStringLiteral("--small"),
                     QStringLiteral("--port"), QStringLiteral("0"),
                     QStringLiteral("--port-file"), portFile,
                     QStringLiteral("--demo-code"), demoCode(),
                     QStringLiteral("--demo-password"), demoPassword()};
    if (!m_keepRequestLines)
        args << QStringLiteral("--quiet");
    args << extraArgs;
    // Several test programs may start at once: only one of them generates the shared catalogue.
    QLockFile lock(catalogue + QStringLiteral(".lock"));
    // Zero turns off expiry by age: a catalogue generation that takes long does not lose its lock
    // to another waiting program.
    lock.setStaleLockTime(0);
    // The lock concerns the shared cache alone, so a caller's own folder skips it. It waits up to
    // five minutes, and the local QLockFile holds it until launch() returns, by which time the
    // service listens or has failed.
    if (catalogueDir.isEmpty() && !lock.tryLock(300000)) {
        m_error = QStringLiteral("catalogue cache is locked");
        return false;
    }
    // Kept for restart(), which reuses them with only the port changed.
    m_bin = bin;
    m_args = args;
    return launch(portFile);
}

bool StoreProcess::restart()
{
    if (!m_dir || m_args.isEmpty()) {
        m_error = QStringLiteral("pagora-store was never started");
        return false;
    }
    // Back on the port the client already uses, over the same data.
    const int port = m_port > 0 ? m_port : m_lastPort;
    // The port has to be read above this call, because stop() sets m_port to 0. After an earlier
    // stop() it comes from m_lastPort.
    stop();
    // The match is on the whole argument, so "--port-file" is not taken for it. The value after it
    // changes from "0" to, say, "41000".
    const int at = m_args.indexOf(QStringLiteral("--port"));
    if (at >= 0 && port > 0)
        m_args[at + 1] = QString::number(port);
    const QString portFile = m_dir->filePath(QStringLiteral("port"));
    // A leftover file would make launch() read the old port and report success before the new
    // process listens.
    QFile::remove(portFile);
    return launch(portFile);
}

bool StoreProcess::launch(const QString &portFile)
{
    // Appending keeps the lines from before a restart, so requestLines() covers both runs.
    m_process.setStandardOutputFile(m_dir->filePath(QStringLiteral("store.log")), QIODevice::Append);
    m_process.setStandardErrorFile(m_dir->filePath(QStringLiteral("store.err")), QIODevice::Append);
#ifdef Q_OS_LINUX
    // The service ends with the test program, however that ends: a crashed or killed test leaves
    // no process and no port behind. (The signal follows the thread that starts the service,
    // which for the tests is the main thread.) A parent already gone before the request is made
    // is caught by comparing the parent's id.
    const pid_t parent = ::getpid();
    // The modifier runs in the child between fork and exec, hence the bare system calls.
    m_process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(1);
    });
#endif
    m_process.start(m_bin, m_args);
    if (!m_process.waitForStarted(10000)) {
        m_error = m_process.errorString();
        return false;
    }
    // The port file appears once the service listens (after any catalogue generation).
    QDeadlineTimer deadline(300000);
    while (!deadline.hasExpired()) {
        QFile f(portFile);
        if (f.open(QIODevice::ReadOnly)) {
            // A file that exists but is still empty gives 0, and the loop simply looks again.
            m_port = f.readAll().trimmed().toInt();
            if (m_port > 0)
                return true;
        }
        // Checked after the port file, so an early exit is reported at once with the service's
        // error output instead of after the full deadline.
        if (m_process.state() != QProcess::Running) {
            QFile err(m_dir->filePath(QStringLiteral("store.err")));
            err.open(QIODevice::ReadOnly);
            m_error = QStringLiteral("pagora-store exited: ") + QString::fromUtf8(err.readAll());
            return false;
        }
        // Pauses up to 25 ms between looks, and returns sooner if the process ends.
        m_process.waitForFinished(25); // waits on the process, not on the clock
    }
    m_error = QStringLiteral("pagora-store did not start listening");
    stop();
    return false;
}

// Lines such as "POST /api/auth/login -> 200" pass the pattern; other output and the empty piece
// after the last newline are dropped. The list is empty when there is no log to open.
QStringList StoreProcess::requestLines() const
{
    // The service writes each line whole and flushes it before its answer leaves, so a request
    // the client has seen answered is listed.
    static const QRegularExpression line(QStringLiteral("^[A-Z]+ /\\S* -> \\d{3}$"));
    QStringList lines;
    QFile log(m_dir ? m_dir->filePath(QStringLiteral("store.log")) : QString());
    if (!log.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray &raw : log.readAll().split('\n')) {
        const QString text = QString::fromUtf8(raw);
        if (line.match(text).hasMatch())
            lines.append(text);
    }
    return lines;
}

// Asks first and kills after five seconds. It may be called repeatedly: with m_port already 0, a
// second call leaves m_lastPort alone.
void StoreProcess::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }
    if (m_port > 0)
        m_lastPort = m_port;
    m_port = 0;
}

// Blocks the caller while events keep being delivered. True only for a finished reply with status
// 200.
bool StoreProcess::admin(const QByteArray &method, const QString &path, const QByteArray &json)
{
    if (!isRunning())
        return false;
    QNetworkAccessManager nam;
    QNetworkRequest request(QUrl(baseUrl() + QStringLiteral("/__admin") + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply *reply = nam.sendCustomRequest(request, method, json);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Ends the wait after ten seconds; the reply is then unfinished and the call returns false.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    const bool ok = reply->isFinished()
                    && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    reply->deleteLater();
    return ok;
}

static QByteArray jsonOf(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

bool StoreProcess::setLatency(int ms)
{
    return admin("POST", QStringLiteral("/faults"), jsonOf({{QStringLiteral("kind"), QStringLiteral("latency")},
                                                            {QStringLiteral("ms"), ms}}));
}

// For example, ("/api", 503, 2) sends {"kind":"status","pattern":"/api","status":503,"times":2}.
bool StoreProcess::forceStatus(const QString &pattern, int status, int times)
{
    return admin("POST", QStringLiteral("/faults"), jsonOf({{QStringLiteral("kind"), QStringLiteral("status")},
                                                            {QStringLiteral("pattern"), pattern},
                                                            {QStringLiteral("status"), status},
                                                            {QStringLiteral("times"), times}}));
}

bool StoreProcess::cutBody(const QString &pattern, int times)
{
    return admin("POST", QStringLiteral("/faults"), jsonOf({{QStringLiteral("kind"), QStringLiteral("cut")},
                                                            {QStringLiteral("pattern"), pattern},
                                                            {QStringLiteral("times"), times}}));
}

// The delay travels under "ms", the same key setLatency() uses; "kind" tells the two apart.
bool StoreProcess::slowBody(const QString &pattern, int delayMs, int chunkBytes, int times)
{
    return admin("POST", QStringLiteral("/faults"), jsonOf({{QStringLiteral("kind"), QStringLiteral("slow")},
                                                            {QStringLiteral("pattern"), pattern},
                                                            {QStringLiteral("ms"), delayMs},
                                                            {QStringLiteral("chunk"), chunkBytes},
                                                            {QStringLiteral("times"), times}}));
}

bool StoreProcess::strayHit(const QString &pattern, int page, int times)
{
    return admin("POST", QStringLiteral("/faults"), jsonOf({{QStringLiteral("kind"), QStringLiteral("hit")},
                                                            {QStringLiteral("pattern"), pattern},
                                                            {QStringLiteral("page"), page},
                                                            {QStringLiteral("times"), times}}));
}

bool StoreProcess::clearFaults()
{
    return admin("DELETE", QStringLiteral("/faults"), QByteArray());
}

bool StoreProcess::setVersionState(const QString &state)
{
    return admin("POST", QStringLiteral("/version"), jsonOf({{QStringLiteral("state"), state}}));
}

// The HTTP status is not looked at: a timeout, an answer that is not JSON or one without "auth"
// all end as the empty text.
QString StoreProcess::signInDemo()
{
    if (!isRunning())
        return {};
    QNetworkAccessManager nam;
    QNetworkRequest request(QUrl(baseUrl() + QStringLiteral("/api/auth/login")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply *reply = nam.post(request, jsonOf({{QStringLiteral("username"), demoPhoneNormalised()},
                                                     {QStringLiteral("password"), demoPassword()}}));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    const QString token = QJsonDocument::fromJson(reply->readAll()).object().value(QLatin1String("auth")).toString();
    reply->deleteLater();
    return token;
}

} // namespace pagora::test
