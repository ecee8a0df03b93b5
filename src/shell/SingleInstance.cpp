/*
 * Lets a second start of the program hand its link to the one already running. forwardToRunning()
 * connects to a local socket and sends one line; when nobody answers, the caller can become the
 * running one with listen(), whose server turns a received line into activationRequested() and, if
 * it holds text, linkReceived(). Both sides derive the same socket name from the user name and the
 * key.
 */
#include "shell/SingleInstance.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcInstance, "pagora.shell.instance")

namespace pagora::shell {

namespace {

QString userName()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    return user;
}

} // namespace

SingleInstance::SingleInstance(const QString &key, QObject *parent)
    : QObject(parent)
{
    const QByteArray digest = QCryptographicHash::hash((userName() + QLatin1Char('\n') + key).toUtf8(),
                                                       QCryptographicHash::Sha1);
    // Twenty hex digits keep the name at 27 characters whatever the length of the user name or
    // key.
    m_name = QStringLiteral("pagora-") + QString::fromLatin1(digest.toHex().left(20));
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::forwardToRunning(const QString &link, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(link.toUtf8().left(kMaxLinkBytes) + '\n');
    socket.flush();
    // timeoutMs bounds each wait separately, so the whole call can take up to about three times as
    // long.
    const bool written = socket.bytesToWrite() == 0 || socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return written;
}

bool SingleInstance::listen()
{
    if (m_server)
        return true;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        // Nobody answered forwardToRunning(): the socket file is left over from a crash.
        QLocalServer::removeServer(m_name);
        if (!m_server->listen(m_name)) {
            qCWarning(lcInstance) << "cannot open the instance socket:" << m_server->errorString();
            // Back to null, so a later listen() tries again instead of returning true.
            delete m_server;
            m_server = nullptr;
            return false;
        }
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return true;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        QPointer<QLocalSocket> guard(socket);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, guard] {
            if (!guard)
                return;
            if (!guard->canReadLine()) {
                // The longest link plus its newline is kMaxLinkBytes + 1 bytes; more than that
                // without a newline is no valid message.
                if (guard->bytesAvailable() > kMaxLinkBytes + 1)
                    guard->abort();
                return;
            }
            const QString link = QString::fromUtf8(guard->readLine(kMaxLinkBytes + 2)).trimmed();
            guard->disconnectFromServer();
            emit activationRequested();
            // An empty link arrives as a bare newline and only activates.
            if (!link.isEmpty())
                emit linkReceived(link);
        });
    }
}

} // namespace pagora::shell
