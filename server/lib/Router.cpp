/*
 * Holds the route table and runs the first route whose pattern and method both fit, so
 * registration order decides between overlapping patterns. dispatch normalises the path, fills the
 * captures, resolves the user unless the route is public, and then calls the handler. The resolver
 * must be set before that, or user routes answer as unauthorized.
 */
#include "lib/Router.h"

#include "lib/HttpReply.h"

namespace pagora::store {

void Router::add(const QString &method, const QString &pattern, Access access, Handler handler)
{
    // Anchoring makes the pattern cover the whole path, so "/profile" does not also match
    // "/profile/extra".
    m_routes.append({method, QRegularExpression(QRegularExpression::anchoredPattern(pattern)), access,
                     std::move(handler)});
}

QString Router::normalisedPath(const std::string &raw)
{
    QString path = QString::fromStdString(raw);
    QString out;
    out.reserve(path.size());
    for (const QChar c : path) {
        if (c == u'/' && out.endsWith(u'/'))
            continue;
        out.append(c);
    }
    if (out.size() > 1 && out.endsWith(u'/'))
        out.chop(1);
    if (!out.startsWith(u'/'))
        out.prepend(u'/');
    return out;
}

QString Router::tokenOf(const httplib::Request &req)
{
    // The client sends the token exactly as it was issued; a prefixed form ("Bearer ...") is not
    // a token we issued and is refused like any other unknown one.
    return QString::fromStdString(req.get_header_value("authorization"));
}

void Router::dispatch(Exchange &ex) const
{
    const QString path = normalisedPath(ex.req.path);
    const QString method = QString::fromStdString(ex.req.method);
    QStringList allowed;
    for (const Route &route : m_routes) {
        const QRegularExpressionMatch match = route.pattern.match(path);
        if (!match.hasMatch())
            continue;
        if (route.method != method) {
            // The path fits but the method does not, so the search goes on and the method is
            // remembered for the Allow header.
            if (!allowed.contains(route.method))
                allowed << route.method;
            continue;
        }
        // Entry 0 is the whole match; dropping it makes capture 0 the first group.
        ex.captures = match.capturedTexts().mid(1);
        if (route.access != Access::Public) {
            const QString token = tokenOf(ex.req);
            ex.userId = (!token.isEmpty() && m_resolver) ? m_resolver(token) : 0;
            // An OptionalUser route goes on with user id 0 when no token resolves.
            if (route.access == Access::User && ex.userId == 0) {
                HttpReply::unauthorized(ex.res);
                return;
            }
        }
        route.handler(ex);
        return;
    }
    if (!allowed.isEmpty()) {
        ex.res.set_header("Allow", allowed.join(QStringLiteral(", ")).toStdString());
        HttpReply::message(ex.res, 405, QStringLiteral("method not allowed"));
        return;
    }
    HttpReply::notFound(ex.res);
}

} // namespace pagora::store
