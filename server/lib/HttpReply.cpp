/*
 * Fills in HTTP responses with JSON, HTML or file contents. The error helpers build a small
 * message value and pass it to json(), which serialises it and sets status and content type
 * together. Nothing is kept between calls.
 */
#include "lib/HttpReply.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pagora::store {

void HttpReply::json(httplib::Response &res, const QJsonValue &value, int status)
{
    // QJsonDocument holds only an object or an array, so a scalar needs the detour: the text hi is
    // written as ["hi"], and dropping the first and last byte leaves "hi" with its quotes.
    QByteArray bytes;
    if (value.isObject())
        bytes = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    else if (value.isArray())
        bytes = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else // a lone scalar: wrap in a list and strip the brackets
        bytes = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    res.status = status;
    res.set_content(bytes.toStdString(), "application/json; charset=utf-8");
}

// The page is sent as it stands, so callers have to escape text before placing it in the markup.
void HttpReply::html(httplib::Response &res, const QString &page, int status)
{
    res.status = status;
    res.set_content(page.toUtf8().toStdString(), "text/html; charset=utf-8");
}

void HttpReply::message(httplib::Response &res, int status, const QString &text)
{
    json(res, QJsonObject{{QStringLiteral("message"), text}}, status);
}

void HttpReply::unprocessable(httplib::Response &res, const QString &text)
{
    json(res, QJsonArray{QJsonObject{{QStringLiteral("message"), text}}}, 422);
}

void HttpReply::unprocessableAsText(httplib::Response &res, const QString &text)
{
    const QByteArray list = QJsonDocument(QJsonArray{QJsonObject{{QStringLiteral("message"), text}}})
                                .toJson(QJsonDocument::Compact);
    // The serialised list goes in as a string value, so json() quotes and escapes it a second
    // time.
    json(res, QJsonValue(QString::fromUtf8(list)), 422);
}

void HttpReply::unauthorized(httplib::Response &res)
{
    message(res, 401, QStringLiteral("Unauthenticated."));
}

void HttpReply::badBody(httplib::Response &res)
{
    message(res, 400, QStringLiteral("malformed request body"));
}

void HttpReply::notFound(httplib::Response &res)
{
    message(res, 404, QStringLiteral("not found"));
}

// The response is untouched when false is returned, so the caller can still send its own error.
// The whole file is read into memory.
bool HttpReply::file(httplib::Response &res, const QString &path, const char *contentType)
{
    if (path.isEmpty())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    res.status = 200;
    // The explicit length keeps zero bytes in binary files from ending the body early.
    res.set_content(bytes.constData(), size_t(bytes.size()), contentType);
    return true;
}

} // namespace pagora::store
