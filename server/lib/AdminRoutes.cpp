#include "lib/AdminRoutes.h"

#include "lib/FaultInjector.h"
#include "lib/HttpReply.h"
#include "lib/Router.h"
#include "lib/StoreContext.h"

#include <QJsonObject>

namespace pagora::store {

namespace {

bool loopback(Exchange &ex)
{
    const std::string &peer = ex.req.remote_addr;
    if (peer == "127.0.0.1" || peer == "::1" || peer == "::ffff:127.0.0.1")
        return true;
    HttpReply::message(ex.res, 403, QStringLiteral("admin endpoints answer loopback peers only"));
    return false;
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
        if (!ex.bodyObject(&body))
            return HttpReply::badBody(ex.res);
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
        if (!ex.bodyObject(&body))
            return HttpReply::badBody(ex.res);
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
