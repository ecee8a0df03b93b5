#pragma once

#include <httplib.h>

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace pagora::store {

// One request being answered: the request, the answer, the pieces of the path that the route
// pattern captured, the service's own base address and, once checked, the signed-in user.
struct Exchange
{
    const httplib::Request &req;
    httplib::Response &res;
    QStringList captures;
    QString base;
    qint64 userId = 0;

    QString capture(int i) const { return captures.value(i); }
    QString query(const char *name) const;
    bool hasQuery(const char *name) const;
    QString header(const char *name) const;

    // The body as a JSON object: a JSON object, or form fields (the reader's form posts).
    // An empty body gives an empty object. False for a malformed body.
    bool bodyObject(QJsonObject *out) const;
};

} // namespace pagora::store
