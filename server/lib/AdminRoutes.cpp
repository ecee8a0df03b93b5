#include "lib/AdminRoutes.h"

#include "lib/FaultInjector.h"
#include "lib/HttpReply.h"
#include "lib/LoopbackHost.h"
#include "lib/Router.h"
#include "lib/StoreContext.h"

#include <QJsonObject>

namespace pagora::store {

namespace {

// The test controls answer the test programs on this machine only. A loopback peer is not enough:
// a web page open in the user's browser also connects from 127.0.0.1, and a browser says where a
// request comes from (Origin) on every request a page makes, so none carrying one is taken.
bool loopback(Exchange &ex)
{
    const std::string &peer = ex.req.remote_addr;
    if (peer != "127.0.0.1" && peer != "::1" && peer != "::ffff:127.0.0.1") {
        HttpReply::message(ex.res, 403, QStringLiteral("admin endpoints answer loopback peers only"));
        return false;
    }
    if (ex.req.has_header("Origin")) {
        HttpReply::message(ex.res, 403, QStringLiteral("admin endpoints do not answer web pages"));
        return false;
    }
    // A page whose name was rebound to 127.0.0.1 reaches us from a loopback peer too, and may
    // leave Origin out (a plain form, an image); it still names its own host.
    if (!LoopbackHost::matches(QString::fromStdString(ex.req.get_header_value("Host")))) {
        HttpReply::message(ex.res, 403, QStringLiteral("admin endpoints answer loopback host names only"));
        return false;
    }
    return true;
}

// A body is read as JSON only when it says it is JSON: a page may send text/plain (or a form)
// to any address without asking first, but not application/json.
bool jsonBody(Exchange &ex, QJsonObject *body)
{
    const std::string type = ex.req.get_header_value("Content-Type");
    if (type.rfind("application/json", 0) != 0) {
        HttpReply::message(ex.res, 415, QStringLiteral("admin endpoints take application/json bodies only"));
        return false;
    }
    if (!ex.bodyObject(body)) {
        HttpReply::badBody(ex.res);
        return false;
    }
    return true;
}

} // namespace

void AdminRoutes::install(Router &router, StoreContext &ctx)
{
    using A = Router::Access;
    const QString p = prefix();

    router.add(QStringLiteral("GET"), p + QStringLiteral("/faults"), A::Public, [&ctx](Exchange &ex) {
        if (loopback(ex))
            HttpReply::json(ex.res, ctx.faults.toJson());
    });

    // {"kind": "latency", "ms"} | {"kind": "status", "status", "pattern", "times"?}
    // | {"kind": "cut", "pattern", "times"?} | {"kind": "slow", "ms", "chunk", "pattern", "times"?}
    router.add(QStringLiteral("POST"), p + QStringLiteral("/faults"), A::Public, [&ctx](Exchange &ex) {
        if (!loopback(ex))
            return;
        QJsonObject body;
        if (!jsonBody(ex, &body))
            return;
        QString error;
        if (!ctx.faults.addJson(body, &error))
            return HttpReply::unprocessable(ex.res, error);
        HttpReply::json(ex.res, ctx.faults.toJson());
    });

    router.add(QStringLiteral("DELETE"), p + QStringLiteral("/faults"), A::Public, [&ctx](Exchange &ex) {
        if (!loopback(ex))
            return;
        ctx.faults.clear();
        HttpReply::json(ex.res, ctx.faults.toJson());
    });

    router.add(QStringLiteral("GET"), p + QStringLiteral("/version"), A::Public, [&ctx](Exchange &ex) {
        if (loopback(ex))
            HttpReply::json(ex.res, QJsonObject{{QStringLiteral("state"), ctx.versionState()}});
    });

    router.add(QStringLiteral("POST"), p + QStringLiteral("/version"), A::Public, [&ctx](Exchange &ex) {
        if (!loopback(ex))
            return;
        QJsonObject body;
        if (!jsonBody(ex, &body))
            return;
        const QString state = body.value(QLatin1String("state")).toString();
        if (state.isEmpty() || state.size() > 40)
            return HttpReply::unprocessable(ex.res, QStringLiteral("state is required"));
        ctx.setVersionState(state);
        HttpReply::json(ex.res, QJsonObject{{QStringLiteral("state"), state}});
    });

    router.add(QStringLiteral("GET"), p + QStringLiteral("/health"), A::Public, [](Exchange &ex) {
        HttpReply::json(ex.res, QJsonObject{{QStringLiteral("ok"), true}});
    });
}

} // namespace pagora::store
