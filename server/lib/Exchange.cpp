#include "lib/Exchange.h"

#include <QJsonDocument>
#include <QUrl>

namespace pagora::store {

QString Exchange::query(const char *name) const
{
    return QString::fromStdString(req.get_param_value(name));
}

bool Exchange::hasQuery(const char *name) const
{
    return req.has_param(name);
}

QString Exchange::header(const char *name) const
{
    return QString::fromStdString(req.get_header_value(name));
}

static QString formDecode(const QByteArray &piece)
{
    QByteArray text = piece;
    text.replace('+', ' ');
    return QUrl::fromPercentEncoding(text);
}

bool Exchange::bodyObject(QJsonObject *out) const
{
    *out = QJsonObject();
    const QByteArray body = QByteArray::fromStdString(req.body).trimmed();
    if (body.isEmpty())
        return true;
    // Some calls send a JSON text without saying so (the HTTP client then labels it as a form):
    // a body that starts like JSON is read as JSON whatever its label.
    const std::string type = req.get_header_value("Content-Type");
    const bool form = type.find("application/x-www-form-urlencoded") == 0 && !body.startsWith('{')
                      && !body.startsWith('[');
    if (!form) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
        if (error.error == QJsonParseError::NoError) {
            if (!doc.isObject())
                return false;
            *out = doc.object();
            return true;
        }
        // Only a body that does not even start like JSON may still be form fields.
        if (body.startsWith('{') || body.startsWith('[') || !body.contains('='))
            return false;
    }
    for (const QByteArray &pair : body.split('&')) {
        if (pair.isEmpty())
            continue;
        const int eq = pair.indexOf('=');
        const QString key = formDecode(eq < 0 ? pair : pair.left(eq));
        if (key.isEmpty())
            return false;
        out->insert(key, eq < 0 ? QString() : formDecode(pair.mid(eq + 1)));
    }
    return true;
}

} // namespace pagora::store
