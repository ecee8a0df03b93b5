#pragma once

#include "lib/Exchange.h"

#include <QList>
#include <QRegularExpression>
#include <QString>

#include <functional>

namespace pagora::store {

// The route table. Paths are matched after repeated slashes are folded into one (the client's
// profile calls carry two), so "//profile" and "/profile" are the same route.
class Router
{
public:
    using Handler = std::function<void(Exchange &)>;
    enum class Access { Public, OptionalUser, User };
    // Resolves an access token to a user id (0: unknown).
    using UserResolver = std::function<qint64(const QString &token)>;

    void setUserResolver(UserResolver resolver) { m_resolver = std::move(resolver); }
    // pattern: a regular expression for the whole path; its groups become the captures.
    void add(const QString &method, const QString &pattern, Access access, Handler handler);

    // Finds the route and runs it. Unknown path: 404; known path, other method: 405.
    void dispatch(Exchange &ex) const;

    static QString normalisedPath(const std::string &path);
    static QString tokenOf(const httplib::Request &req);

private:
    struct Route
    {
        QString method;
        QRegularExpression pattern;
        Access access;
        Handler handler;
    };
    QList<Route> m_routes;
    UserResolver m_resolver;
};

} // namespace pagora::store
