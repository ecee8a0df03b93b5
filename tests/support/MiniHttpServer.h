#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QUrl>

#include <functional>

class QTcpSocket;

namespace pagora::test {

// A tiny HTTP/1.1 server on a loopback port for request-layer tests: every request is answered by
// a handler (status, body, headers) or, in hold mode, kept open until release() is called, so
// tests can count how many requests are in flight at once.
class MiniHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray method;
        QByteArray target; // path and query as sent
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
        QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    };
    struct Response
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        QByteArray reason; // empty: a standard phrase
        qint64 announcedLength = -1; // the Content-Length sent; -1: the body's own
    };
    using Handler = std::function<Response(const Request &)>;

    explicit MiniHttpServer(QObject *parent = nullptr);
    ~MiniHttpServer() override;

    bool start();
    // The service goes away: no more connections are taken and the open ones are cut.
    void goAway();
    // And comes back on the same port.
    bool comeBack();
    quint16 port() const;
    QString baseUrl() const; // "http://127.0.0.1:PORT"

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // Fixed answer for every request.
    void respondWith(int status, const QByteArray &body, const QByteArray &contentType = "application/json");

    void setHold(bool hold) { m_hold = hold; }
    // Answers every held request now.
    void releaseAll();

    const QList<Request> &requests() const { return m_requests; }
    int openRequests() const { return int(m_held.size()); }
    int peakOpenRequests() const { return m_peak; }
    void clear();

signals:
    void requestReceived();

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Request &request);

    QTcpServer m_server;
    quint16 m_port = 0;
    QList<QPointer<QTcpSocket>> m_sockets;
    Handler m_handler;
    bool m_hold = false;
    QList<Request> m_requests;
    QList<QPair<QPointer<QTcpSocket>, Request>> m_held;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    int m_peak = 0;
};

} // namespace pagora::test
