#pragma once

#include "net/ApiResponse.h"
#include "net/CancelToken.h"
#include "net/HTTPMethod.h"
#include "net/ProgressStream.h"
#include "net/ResponseType.h"
#include "net/Result.h"

#include <QFuture>
#include <QJsonValue>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace pagora::net {

using Headers = QMap<QString, QString>;

// Base of every endpoint description (`<Feature>Api`). A subclass chooses, from its
// `<Feature>ApiType`, the address parts, the method and the headers; the data of one call
// (query, body, cancel token, progress) is set on the instance.
class APIRequestRepresentable
{
public:
    virtual ~APIRequestRepresentable() = default;

    // The service base address followed by "/".
    virtual QString endpoint() const;
    virtual QString url() const = 0;
    virtual QString path() const = 0;
    virtual HTTPMethod method() const = 0;
    // None when the endpoint sends no headers of its own.
    virtual std::optional<Headers> headers() const { return std::nullopt; }

    // endpoint + url + path, joined exactly as they stand.
    QString address() const { return endpoint() + url() + path(); }

    const QVariantMap &query() const { return m_query; }
    void setQuery(const QVariantMap &query) { m_query = query; }

    // Undefined: no body.
    const QJsonValue &body() const { return m_body; }
    void setBody(const QJsonValue &body) { m_body = body; }

    // A body sent as given with its own content type (multipart uploads); takes the place of body().
    void setRawBody(const QByteArray &bytes, const QString &contentType)
    {
        m_rawBody = bytes;
        m_rawContentType = contentType;
    }
    const std::optional<QByteArray> &rawBody() const { return m_rawBody; }
    const QString &rawContentType() const { return m_rawContentType; }

    ResponseType responseType() const { return m_responseType; }
    void setResponseType(ResponseType type) { m_responseType = type; }

    const std::optional<CancelToken> &cancelToken() const { return m_cancelToken; }
    void setCancelToken(const CancelToken &token) { m_cancelToken = token; }

    ProgressStream *progressStream() const { return m_progress; }
    void setProgressStream(ProgressStream *stream) { m_progress = stream; }

    // A GET whose successful body goes to this file as it arrives, never whole into memory, and
    // is stopped past maxBytes (0: no cap). The answer's bytes() are then empty and its
    // bodyFile() tells what became of the file.
    void setBodyFile(const QString &path, qint64 maxBytes)
    {
        m_bodyFile = path;
        m_maxBodyBytes = maxBytes;
    }
    const QString &bodyFile() const { return m_bodyFile; }
    qint64 maxBodyBytes() const { return m_maxBodyBytes; }

    // Hands this description to APIProvider::request.
    QFuture<Result<ApiResponse>> request() const;

    // The common header sets, read from ServiceContext at the time of the call.
    static Headers macIdHeader();
    static Headers macIdJsonHeaders();
    static Headers authHeaders(); // "authorization" + "MacId"

private:
    QVariantMap m_query;
    QJsonValue m_body = QJsonValue(QJsonValue::Undefined);
    std::optional<QByteArray> m_rawBody;
    QString m_rawContentType;
    ResponseType m_responseType = ResponseType::json;
    std::optional<CancelToken> m_cancelToken;
    QPointer<ProgressStream> m_progress;
    QString m_bodyFile;
    qint64 m_maxBodyBytes = 0;
};

} // namespace pagora::net
