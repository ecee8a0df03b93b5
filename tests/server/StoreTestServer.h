/*
 * Constructing StoreTestServer parses a fixed argument list plus the caller's extras, builds the
 * server on the resulting options, then prepares and starts it; the outcome stays in ok() and
 * error(). Check ok() before anything else, because port(), base(), server() and each request go
 * through a pointer that is null when option parsing failed. The verb helpers all end in send(),
 * which turns the HTTP result into a StoreReply. signIn() yields the token that those helpers take
 * as their last argument.
 */
#pragma once

// An in-process pagora-store on a free loopback port, serving the hand-made catalogue of
// tests/fixtures/server/catalogue, with a synchronous HTTP client for the server tests.

#include "lib/StoreOptions.h"
#include "lib/StoreServer.h"

#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace pagora::test {

struct StoreReply
{
    bool answered = false;   // false: no (complete) answer, see error
    httplib::Error error = httplib::Error::Success;
    int status = 0;
    QByteArray body;
    std::string contentType;
    std::string location;

    QJsonValue json() const
    {
        // Text that does not parse gives a null document, so the result is a null value, and
        // object() and array() then return empty containers instead of failing.
        const QJsonDocument doc = QJsonDocument::fromJson(body);
        return doc.isArray() ? QJsonValue(doc.array()) : doc.isObject() ? QJsonValue(doc.object()) : QJsonValue();
    }
    QJsonObject object() const { return json().toObject(); }
    QJsonArray array() const { return json().toArray(); }
};

class StoreTestServer
{
public:
    explicit StoreTestServer(const QStringList &extraArgs = {})
    {
        // The data directory lies inside this instance's own temporary directory, so two servers
        // in one test share no state.
        QStringList args{QStringLiteral("--data-dir"), m_dir.filePath(QStringLiteral("data")),
                         QStringLiteral("--catalogue-dir"),
                         qEnvironmentVariable("PAGORA_FIXTURES_DIR") + QStringLiteral("/server/catalogue"),
                         QStringLiteral("--port"), QStringLiteral("0"),
                         QStringLiteral("--demo-code"), QStringLiteral("123456"),
                         QStringLiteral("--quiet")};
        args << extraArgs;
        if (!m_options.parse(args, &m_error))
            return;
        m_server = std::make_unique<pagora::store::StoreServer>(m_options);
        // start() runs only after prepare() succeeded, so m_error holds the message of the step
        // that failed.
        m_ok = m_server->prepare(&m_error) && m_server->start(&m_error);
    }

    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    int port() const { return m_server->port(); }
    QString base() const { return m_server->baseUrl(); }
    QString dataDir() const { return m_dir.filePath(QStringLiteral("data")); }
    pagora::store::StoreServer &server() { return *m_server; }

    static QString demoPhone() { return QStringLiteral("989120000000"); }
    static QString demoPassword() { return QStringLiteral("pagora-demo"); }

    StoreReply send(const std::string &method, const QString &path, const QByteArray &body = {},
                    const std::string &contentType = "application/json", const QString &token = {},
                    const httplib::Headers &extra = {})
    {
        // Each request gets its own client, so no connection state carries over from one call to
        // the next.
        httplib::Client client("127.0.0.1", port());
        client.set_read_timeout(30, 0);
        httplib::Headers headers = extra;
        // The token is sent as it stands, with no scheme word in front; an empty one leaves the
        // header out.
        if (!token.isEmpty())
            headers.emplace("authorization", token.toStdString());
        const std::string p = path.toStdString();
        const std::string b = body.toStdString();
        // Any name other than the four listed goes out as PATCH. GET and DELETE drop the body and
        // content type.
        httplib::Result res = method == "GET"      ? client.Get(p, headers)
                              : method == "POST"   ? client.Post(p, headers, b, contentType)
                              : method == "PUT"    ? client.Put(p, headers, b, contentType)
                              : method == "DELETE" ? client.Delete(p, headers)
                                                   : client.Patch(p, headers, b, contentType);
        StoreReply reply;
        reply.error = res.error();
        // Without a response, status stays 0 and error tells why.
        if (!res)
            return reply;
        reply.answered = true;
        reply.status = res->status;
        reply.body = QByteArray::fromStdString(res->body);
        reply.contentType = res->get_header_value("Content-Type");
        reply.location = res->get_header_value("Location");
        return reply;
    }

    StoreReply get(const QString &path, const QString &token = {}) { return send("GET", path, {}, {}, token); }
    StoreReply post(const QString &path, const QJsonObject &json, const QString &token = {})
    {
        return send("POST", path, QJsonDocument(json).toJson(QJsonDocument::Compact), "application/json", token);
    }
    StoreReply put(const QString &path, const QJsonObject &json, const QString &token = {})
    {
        return send("PUT", path, QJsonDocument(json).toJson(QJsonDocument::Compact), "application/json", token);
    }
    StoreReply del(const QString &path, const QString &token = {}) { return send("DELETE", path, {}, {}, token); }

    // A refused login or a reply without "auth" gives an empty string, and requests made with that
    // carry no authorization header.
    QString signIn(const QString &phone = demoPhone(), const QString &password = demoPassword())
    {
        return post(QStringLiteral("/api/auth/login"),
                    {{QStringLiteral("username"), phone}, {QStringLiteral("password"), password}})
            .object()
            .value(QLatin1String("auth"))
            .toString();
    }

    // Reserved characters are encoded too, so "a/b" becomes "a%2Fb" and stays one path segment or
    // query value.
    static QString encoded(const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

private:
    // Members are destroyed in reverse order, so the server goes first and its directory is
    // removed last.
    QTemporaryDir m_dir;
    pagora::store::StoreOptions m_options;
    std::unique_ptr<pagora::store::StoreServer> m_server;
    QString m_error;
    bool m_ok = false;
};

} // namespace pagora::test
