/*
 * Registers a demo payment gateway and the list of a user's payments. The browser opens the
 * payment page with a reference id, its form posts that id and the chosen action to the confirm
 * route, and the answer there leads back to the app through a link carrying the result. The state
 * column of the cart drives both steps: only a pending cart can be paid or canceled, and later
 * visits report the recorded outcome. The routes share one Baskets object over the context's
 * database.
 */
#include "lib/PaymentRoutes.h"

#include "lib/Baskets.h"
#include "lib/Database.h"
#include "lib/HttpReply.h"
#include "lib/Router.h"
#include "lib/StoreContext.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

namespace pagora::store {

namespace {

// The result word, success or canceled, is appended directly to this link.
const QString appLink = QStringLiteral("pagora://payment_back?result=");

// Escapes the title but inserts the body as markup, so callers must escape the text they put into
// it. Both values go into one arg() call, so a "%1" inside either of them is not taken for a
// placeholder.
QString page(const QString &title, const QString &body)
{
    return QStringLiteral(R"(<!doctype html>
<html lang="fa" dir="rtl"><head><meta charset="utf-8"><title>%1</title>
<style>body{font-family:sans-serif;background:#fff7ef;color:#333;max-width:32rem;margin:3rem auto;padding:1rem}
h1{color:#ff7c09;font-size:1.4rem}button{font-size:1rem;padding:.6rem 1.6rem;margin:.4rem;border-radius:.4rem;border:0}
.pay{background:#ff7c09;color:#fff}.cancel{background:#ddd}li{margin:.3rem 0}</style></head>
<body><h1>%1</h1>%2</body></html>
)")
        .arg(title.toHtmlEscaped(), body);
}

// Accepts 1 to 40 Latin letters, digits or hyphens. Both payment routes check an id against it
// before querying the database.
const QRegularExpression refPattern(QStringLiteral("^[A-Za-z0-9-]{1,40}$"));

} // namespace

void PaymentRoutes::install(Router &router, StoreContext &ctx)
{
    using A = Router::Access;
    // The handlers outlive this function: each holds its own share of the Baskets object, whereas
    // ctx is captured by reference and must live as long as the router.
    auto baskets = std::make_shared<Baskets>(ctx.db);

    // The payment page the browser opens; the demo gateway offers to pay or to cancel.
    router.add(QStringLiteral("GET"), QStringLiteral("/pay"), A::Public, [&ctx, baskets](Exchange &ex) {
        // A missing parameter gives an empty id, which fails the pattern and ends in the same 404
        // page as an unknown id.
        const QString refId = ex.query("refId");
        const Row cart = refPattern.match(refId).hasMatch()
                             ? ctx.db.one(QStringLiteral("SELECT * FROM carts WHERE ref_id = ?"), {refId})
                             : Row();
        if (cart.isEmpty())
            return HttpReply::html(ex.res, page(QStringLiteral("پرداخت پیدا نشد"),
                                                QStringLiteral("<p>شناسه پرداخت معتبر نیست.</p>")),
                                   404);
        const QString state = cart.value(QStringLiteral("state")).toString();
        // A reload or an old link lands here once the payment is decided, and gets a link back in
        // place of a second form. Any state other than paid is reported as canceled.
        if (state != QLatin1String("pending")) {
            const QString result = state == Baskets::paidState() ? QStringLiteral("success") : QStringLiteral("canceled");
            return HttpReply::html(ex.res, page(QStringLiteral("این پرداخت قبلا انجام شده است"),
                                                QStringLiteral("<p><a href=\"%1%2\">بازگشت به پاگورا</a></p>")
                                                    .arg(appLink, result)));
        }
        const qint64 cartId = cart.value(QStringLiteral("id")).toLongLong();
        const QJsonObject basket = baskets->json(cartId);
        QString items;
        // Titles are data placed inside HTML, so they are escaped; prices are written as whole
        // numbers.
        for (const QJsonValue &o : basket.value(QLatin1String("orders")).toArray())
            items += QStringLiteral("<li>%1 — %2 تومان</li>")
                         .arg(o.toObject().value(QLatin1String("book")).toObject().value(QLatin1String("title"))
                                  .toString().toHtmlEscaped())
                         .arg(o.toObject().value(QLatin1String("price")).toInteger());
        // A browser submits only the button that was clicked, so "action" arrives as either pay or
        // cancel. The form carries the reference id but no amount, so the confirm route looks the
        // cart up again.
        const QString form = QStringLiteral(
                                 "<ul>%1</ul><p>مبلغ قابل پرداخت: <b>%2 تومان</b></p>"
                                 "<form method=\"post\" action=\"/pay/confirm\">"
                                 "<input type=\"hidden\" name=\"refId\" value=\"%3\">"
                                 "<button class=\"pay\" name=\"action\" value=\"pay\" id=\"pay\">پرداخت</button>"
                                 "<button class=\"cancel\" name=\"action\" value=\"cancel\" id=\"cancel\">انصراف</button>"
                                 "</form>")
                                 .arg(items)
                                 .arg(baskets->payable(cartId))
                                 .arg(refId.toHtmlEscaped());
        HttpReply::html(ex.res, page(QStringLiteral("درگاه پرداخت آزمایشی پاگورا"), form));
    });

    router.add(QStringLiteral("POST"), QStringLiteral("/pay/confirm"), A::Public, [&ctx, baskets](Exchange &ex) {
        // The form arrives as URL-encoded fields, which bodyObject() turns into the same kind of
        // object as a JSON body.
        QJsonObject body;
        if (!ex.bodyObject(&body))
            return HttpReply::badBody(ex.res);
        const QString refId = body.value(QLatin1String("refId")).toString();
        const QString action = body.value(QLatin1String("action")).toString();
        if (!refPattern.match(refId).hasMatch() || (action != QLatin1String("pay") && action != QLatin1String("cancel")))
            return HttpReply::message(ex.res, 400, QStringLiteral("refId and action (pay or cancel) are required"));
        // Held from reading the state until settling or canceling. Without it two confirmations of
        // one id could both see a pending cart; with it the second waits and finds the state the
        // first one left. The mutex is recursive, so the database calls below can lock it again.
        std::lock_guard lock(ctx.db.mutex());
        const Row cart = ctx.db.one(QStringLiteral("SELECT * FROM carts WHERE ref_id = ?"), {refId});
        if (cart.isEmpty())
            return HttpReply::notFound(ex.res);
        QString result;
        // A repeated confirmation changes nothing and repeats the stored outcome: pay sent after a
        // completed cancel still answers canceled.
        if (cart.value(QStringLiteral("state")).toString() != QLatin1String("pending")) {
            result = cart.value(QStringLiteral("state")).toString() == Baskets::paidState() ? QStringLiteral("success")
                                                                                             : QStringLiteral("canceled");
        } else if (action == QLatin1String("pay")) {
            baskets->settle(cart.value(QStringLiteral("id")).toLongLong());
            result = QStringLiteral("success");
        } else {
            baskets->cancel(cart.value(QStringLiteral("id")).toLongLong());
            result = QStringLiteral("canceled");
        }
        const QString link = appLink + result;
        // Status 303 makes the browser fetch the link with GET and not post again. The page body
        // holds the same link for a browser that does not follow the redirect to the app.
        ex.res.set_header("Location", link.toStdString());
        HttpReply::html(ex.res,
                        page(result == QLatin1String("success") ? QStringLiteral("پرداخت انجام شد")
                                                                : QStringLiteral("پرداخت لغو شد"),
                             QStringLiteral("<p><a id=\"back\" href=\"%1\">بازگشت به پاگورا</a></p>").arg(link)),
                        303);
    });

    router.add(QStringLiteral("GET"), QStringLiteral("/api/peygiri/carts/get/user"), A::User,
               [&ctx, baskets](Exchange &ex) {
                   // An empty type or "all" lists every state the base query allows. Asking for
                   // "open" or "pending" finds nothing, since both conditions must hold.
                   const QString type = ex.query("type");
                   // Payments that have left the gateway; one still waiting there has no order state yet.
                   QString sql = QStringLiteral("SELECT id FROM carts WHERE user_id = ? AND state NOT IN ('open', 'pending')");
                   // The values must stay in the order of the placeholders: the user first, then
                   // the optional state. The type comes from the request and is bound, never
                   // joined to the SQL text.
                   QVariantList params{ex.userId};
                   if (!type.isEmpty() && type != QLatin1String("all")) {
                       sql += QStringLiteral(" AND state = ?");
                       params << type;
                   }
                   sql += QStringLiteral(" ORDER BY id DESC");
                   QJsonArray data;
                   // query() returns a finished list and releases its lock, so the connection is
                   // not held between the calls that build the entries.
                   for (const Row &r : ctx.db.query(sql, params))
                       data.append(baskets->paymentJson(r.value(QStringLiteral("id")).toLongLong()));
                   const int total = int(data.size());
                   // Has the fields of a paged answer but puts everything on page 1. With 3
                   // payments it reports from 1, to 3 and per_page 20; with 25, per_page grows to
                   // 25; with none, from and to are both 0.
                   HttpReply::json(ex.res, QJsonObject{{QStringLiteral("current_page"), 1},
                                                       {QStringLiteral("data"), data},
                                                       {QStringLiteral("from"), total ? 1 : 0},
                                                       {QStringLiteral("last_page"), 1},
                                                       {QStringLiteral("per_page"), qMax(total, 20)},
                                                       {QStringLiteral("to"), total},
                                                       {QStringLiteral("total"), total}});
               });
}

} // namespace pagora::store
