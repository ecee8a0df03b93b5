#pragma once

#include <httplib.h>

#include <QJsonValue>
#include <QString>

namespace pagora::store {

// Ways of answering. Every success is 200 (the client treats any other 2xx as a failure).
class HttpReply
{
public:
    static void json(httplib::Response &res, const QJsonValue &value, int status = 200);
    static void html(httplib::Response &res, const QString &page, int status = 200);
    // {"message": text} with the given status (401, 403, 404, 405, 413, 400, 500 ...).
    static void message(httplib::Response &res, int status, const QString &text);
    // 422 with [{"message": text}], the form the client shows to the user.
    static void unprocessable(httplib::Response &res, const QString &text);
    // 422 whose body is a JSON text holding that list ("[{\"message\": ...}]"), a form the
    // service uses for some answers; the client decodes the text once more.
    static void unprocessableAsText(httplib::Response &res, const QString &text);
    static void unauthorized(httplib::Response &res);
    static void badBody(httplib::Response &res);
    static void notFound(httplib::Response &res);
    // Sends a file of the catalogue; false when it does not exist (nothing is sent then).
    static bool file(httplib::Response &res, const QString &path, const char *contentType);
};

} // namespace pagora::store
