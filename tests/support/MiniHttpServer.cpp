/*
 * Answers HTTP requests on the loopback address, driven by socket signals, so a test must keep
 * events running. Bytes gather in a buffer for each socket until a request is complete; the
 * request is then recorded and either answered through the handler or, in hold mode, parked until
 * releaseAll(). start() has to succeed before port() and baseUrl() are of use, and the port it
 * obtains is kept for comeBack(). Each answer closes its connection.
 */
#include "support/MiniHttpServer.h"

#include <QTcpSocket>

namespace pagora::test {

static QByteArray standardReason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 418: return "I'm a teapot";
    case 422: return "Unprocessable Entity";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

MiniHttpServer::MiniHttpServer(QObject *parent) : QObject(parent)
{
    // answer() calls the handler without checking it, and an empty std::function would throw, so a
    // default is set before any connection can arrive.
    respondWith(200, "{}");
    connect(&m_server, &QTcpServer::newConnection, this, &MiniHttpServer::onNewConnection);
}

MiniHttpServer::~MiniHttpServer()
{
    // Open connections go first: deleted with the children, after the members, a closing
    // socket's handler would reach into a table that is already gone.
    for (const QPointer<QTcpSocket> &socket : std::as_const(m_sockets)) {
        if (!socket)
            continue;
        socket->disconnect(this);
        delete socket.data();
    }
}

bool MiniHttpServer::start()
{
    // Port 0 lets the system pick a free one. It is stored because serverPort() returns 0 once the
    // server is closed.
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        return false;
    m_port = m_server.serverPort();
    return true;
}

void MiniHttpServer::goAway()
{
    m_server.close();
    // Aborting a connected socket runs its disconnected handler, which drops the buffer and defers
    // the deletion but leaves m_sockets alone, so the loop can go on.
    for (const QPointer<QTcpSocket> &socket : std::as_const(m_sockets)) {
        if (socket)
            socket->abort();
    }
    m_sockets.clear();
    m_held.clear();
}

bool MiniHttpServer::comeBack()
{
    return m_server.isListening() || m_server.listen(QHostAddress::LocalHost, m_port);
}

quint16 MiniHttpServer::port() const
{
    return m_port;
}

QString MiniHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void MiniHttpServer::respondWith(int status, const QByteArray &body, const QByteArray &contentType)
{
    m_handler = [status, body, contentType](const Request &) {
        Response r;
        r.status = status;
        r.body = body;
        r.contentType = contentType;
        return r;
    };
}

void MiniHttpServer::clear()
{
    // Held requests stay held; only the record and the peak start again.
    m_requests.clear();
    m_peak = 0;
}

void MiniHttpServer::onNewConnection()
{
    // One signal may stand for several waiting connections, so the queue is drained.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        m_sockets.removeAll(nullptr);
        m_sockets.append(socket);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void MiniHttpServer::onReadyRead(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    for (;;) {
        const int headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        Request request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const int colon = line.indexOf(':');
            if (colon > 0)
                request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        // A missing or unreadable length counts as 0, which means no body.
        const int length = request.header("content-length").toInt();
        // Nothing is removed until the body is complete. With headerEnd at 50 and a length of 10,
        // 64 bytes are needed; until then the headers are parsed again on each arrival.
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);
        m_requests.append(request);
        if (m_hold) {
            m_held.append({QPointer<QTcpSocket>(socket), request});
            m_peak = std::max(m_peak, int(m_held.size()));
        } else {
            m_peak = std::max(m_peak, 1);
            answer(socket, request);
        }
        emit requestReceived();
    }
}

void MiniHttpServer::releaseAll()
{
    // The list is moved out first, so a request held while these are answered joins the new list.
    // Hold mode itself stays on.
    const auto held = std::move(m_held);
    m_held.clear();
    for (const auto &[socket, request] : held)
        if (socket)
            answer(socket, request);
}

void MiniHttpServer::answer(QTcpSocket *socket, const Request &request)
{
    const Response response = m_handler(request);
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' '
        + (response.reason.isEmpty() ? standardReason(response.status) : response.reason) + "\r\n";
    out += "Content-Type: " + response.contentType + "\r\n";
    // An announced length of 0 or more replaces the real size: 100 with a 20-byte body looks like
    // a transfer cut short.
    out += "Content-Length: "
        + QByteArray::number(response.announcedLength >= 0 ? response.announcedLength : response.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += response.body;
    socket->write(out);
    // The socket closes only after the written bytes have gone out.
    socket->disconnectFromHost();
}

} // namespace pagora::test
