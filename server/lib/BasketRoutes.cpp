/*
 * Serves the signed-in user's basket over HTTP: showing it, adding and removing lines, applying a
 * coupon and starting payment. Handlers look up the user's open cart, change it in the database,
 * have Baskets recompute the stored totals and answer with the basket as JSON. Paying either
 * settles a basket that costs nothing or marks it pending and returns a page that leads to the
 * gateway. The changing handlers hold the database mutex while Baskets locks it again, so that
 * mutex has to be recursive.
 */
#include "lib/BasketRoutes.h"

#include "lib/Baskets.h"
#include "lib/BookJson.h"
#include "lib/Database.h"
#include "lib/HttpReply.h"
#include "lib/Router.h"
#include "lib/Secrets.h"
#include "lib/StoreContext.h"
#include "lib/TimeText.h"

#include <QJsonArray>
#include <QJsonObject>

namespace pagora::store {

namespace {

const QString emptyBasket = QStringLiteral("سبد خرید شما خالی است");

// Checks a coupon text; answers 422 itself when it is not usable.
bool couponUsable(Exchange &ex, Baskets &baskets, const QString &code, int *percent)
{
    // percent is filled in only for a usable coupon. Callers must return at once on false, as the
    // reply is already written.
    switch (baskets.coupon(code, percent)) {
    case Baskets::CouponState::Ok:
        return true;
    case Baskets::CouponState::Expired:
        // This answer's message list comes as a JSON text (the other form of a 422 body).
        HttpReply::unprocessableAsText(ex.res, QStringLiteral("مهلت استفاده از این کد تخفیف به پایان رسیده است"));
        return false;
    case Baskets::CouponState::Unknown:
        break;
    }
    HttpReply::unprocessable(ex.res, QStringLiteral("کد تخفیف معتبر نیست"));
    return false;
}

QString gatewayPage(const QString &base, const QString &refId, qint64 amount)
{
    // The two-argument arg fills %1 and both %2 marks in one pass, leaving %3 as the lowest mark
    // for the amount; another percent sign followed by a digit in the page would upset this. The
    // script submits the form as soon as it runs, and the hidden input carries the reference.
    return QStringLiteral(R"(<!doctype html>
<html lang="fa" dir="rtl"><head><meta charset="utf-8"><title>درگاه پرداخت</title></head>
<body>
<p>در حال انتقال به درگاه پرداخت … مبلغ %3 تومان</p>
<form id="gateway" method="get" action="%1/pay"><input type="hidden" name="refId" value="%2"></form>
<script>function postRefId(id) { document.getElementById('gateway').submit(); } postRefId('%2');</script>
</body></html>
)")
        .arg(base, refId)
        .arg(amount);
}

} // namespace

void BasketRoutes::install(Router &router, StoreContext &ctx)
{
    using A = Router::Access;
    auto baskets = std::make_shared<Baskets>(ctx.db);

    router.add(QStringLiteral("GET"), QStringLiteral("/api/shopping-cart"), A::User, [baskets](Exchange &ex) {
        // openCart creates a cart when there is none, so even this GET can write a row, and a new
        // user gets an empty basket instead of an error.
        HttpReply::json(ex.res, baskets->json(baskets->openCart(ex.userId)));
    });

    router.add(QStringLiteral("POST"), QStringLiteral("/api/shopping-cart/add"), A::User, [&ctx, baskets](Exchange &ex) {
        QJsonObject body;
        if (!ex.bodyObject(&body))
            return HttpReply::badBody(ex.res);
        const QJsonArray orders = body.value(QLatin1String("orders")).toArray();
        if (orders.isEmpty() || orders.size() > 20)
            return HttpReply::unprocessable(ex.res, QStringLiteral("سفارشی ارسال نشد"));
        std::lock_guard lock(ctx.db.mutex());
        const qint64 cart = baskets->openCart(ex.userId);
        // Check every line before adding any.
        QList<std::pair<Row, QString>> lines;
        for (const QJsonValue &v : orders) {
            const QJsonObject o = v.toObject();
            const QString kind = o.value(QLatin1String("type")).toString();
            const QString token = o.value(QLatin1String("book")).toObject().value(QLatin1String("token")).toString();
            if (!Baskets::knownKind(kind))
                return HttpReply::unprocessable(ex.res, QStringLiteral("نوع خرید معتبر نیست"));
            const Row book = BookJson::bookByToken(ctx.db, token);
            if (book.isEmpty())
                return HttpReply::unprocessable(ex.res, QStringLiteral("کتاب پیدا نشد"));
            // Negative means the book is not sold this way; zero is accepted as the price of a
            // free book.
            if (Baskets::priceFor(book, kind) < 0)
                return HttpReply::unprocessable(ex.res, QStringLiteral("این کتاب به این شکل عرضه نمی شود"));
            const qint64 bookId = book.value(QStringLiteral("id")).toLongLong();
            // A NULL expire_at marks a book owned without end. A rental does not count, so it can
            // be extended or turned into a purchase, and a printed copy may be ordered of an owned
            // book.
            const bool ownedForGood =
                ctx.db.scalar(QStringLiteral("SELECT COUNT(*) FROM library WHERE user_id = ? AND book_id = ? AND "
                                             "expire_at IS NULL"),
                              {ex.userId, bookId})
                    .toLongLong()
                > 0;
            if (ownedForGood && kind != QLatin1String("print"))
                return HttpReply::unprocessable(ex.res, QStringLiteral("این کتاب در کتابخانه شما موجود است"));
            lines.append({book, kind});
        }
        const QString now = TimeText::nowIso();
        // When one request names a book twice, the later entry wins: rent_3 followed by ebook
        // leaves a single ebook line.
        for (const auto &[book, kind] : lines) {
            // One line per book: choosing another option replaces the earlier one.
            ctx.db.exec(QStringLiteral("DELETE FROM cart_orders WHERE cart_id = ? AND book_id = ?"),
                        {cart, book.value(QStringLiteral("id"))});
            // The price is copied into the line, so a later change to the book's price does not
            // alter this basket.
            ctx.db.exec(QStringLiteral("INSERT INTO cart_orders(token, cart_id, book_id, type, price, created_at, "
                                       "updated_at) VALUES(?,?,?,?,?,?,?)"),
                        {QStringLiteral("order-") + Secrets::randomHex(8), cart, book.value(QStringLiteral("id")), kind,
                         Baskets::priceFor(book, kind), now, now});
        }
        // The stored totals are stale once lines change. An empty code recomputes them and drops
        // an earlier coupon, which the client has to apply again.
        baskets->applyCoupon(cart, QString(), 0);
        HttpReply::json(ex.res, baskets->json(cart));
    });

    router.add(QStringLiteral("POST"), QStringLiteral("/api/shopping-cart/remove/([A-Za-z0-9_-]{1,64})"), A::User,
               [&ctx, baskets](Exchange &ex) {
                   std::lock_guard lock(ctx.db.mutex());
                   const qint64 cart = baskets->openCart(ex.userId);
                   // Matching on the cart as well as the token keeps a user from removing a line
                   // of someone else's basket.
                   ctx.db.exec(QStringLiteral("DELETE FROM cart_orders WHERE cart_id = ? AND token = ?"),
                               {cart, ex.capture(0)});
                   if (ctx.db.changes() == 0)
                       return HttpReply::notFound(ex.res);
                   baskets->applyCoupon(cart, QString(), 0);
                   HttpReply::json(ex.res, baskets->json(cart));
               });

    router.add(QStringLiteral("PUT"), QStringLiteral("/api/shopping-cart/checkout-coupon"), A::User,
               [&ctx, baskets](Exchange &ex) {
                   QJsonObject body;
                   if (!ex.bodyObject(&body))
                       return HttpReply::badBody(ex.res);
                   const QString code = body.value(QLatin1String("coupon_code")).toString().trimmed();
                   std::lock_guard lock(ctx.db.mutex());
                   const qint64 cart = baskets->openCart(ex.userId);
                   if (ctx.db.scalar(QStringLiteral("SELECT COUNT(*) FROM cart_orders WHERE cart_id = ?"), {cart})
                           .toLongLong()
                       == 0)
                       return HttpReply::unprocessable(ex.res, emptyBasket);
                   int percent = 0;
                   if (!couponUsable(ex, *baskets, code, &percent))
                       return;
                   baskets->applyCoupon(cart, code, percent);
                   HttpReply::json(ex.res, baskets->json(cart));
               });

    router.add(QStringLiteral("GET"), QStringLiteral("/api/shopping-cart/pay"), A::User, [&ctx, baskets](Exchange &ex) {
        const QString code = ex.query("coupon_code").trimmed();
        std::lock_guard lock(ctx.db.mutex());
        const qint64 cart = baskets->openCart(ex.userId);
        if (ctx.db.scalar(QStringLiteral("SELECT COUNT(*) FROM cart_orders WHERE cart_id = ?"), {cart}).toLongLong() == 0)
            return HttpReply::unprocessable(ex.res, emptyBasket);
        int percent = 0;
        if (!code.isEmpty() && !couponUsable(ex, *baskets, code, &percent))
            return;
        // Runs without a code too: the total is recomputed and a coupon applied earlier is
        // cleared, so the client must pass coupon_code again here. payable reads the stored total
        // and therefore comes after.
        baskets->applyCoupon(cart, code, percent);
        const qint64 amount = baskets->payable(cart);
        if (amount <= 0) {
            // Nothing to pay: the basket is settled here and no gateway is involved.
            baskets->settle(cart);
            // The basket JSON already has an empty message member, which the insert replaces.
            QJsonObject answer = baskets->json(cart);
            answer.insert(QStringLiteral("message"), QStringLiteral("سفارش شما با موفقیت ثبت شد"));
            return HttpReply::json(ex.res, answer);
        }
        const QString refId = QStringLiteral("PG") + Secrets::randomHex(10).toUpper();
        // Once pending, the cart is no longer found by openCart, so books added meanwhile go into
        // a new basket and the lines being paid for stay as they are. The reference is stored
        // before the page that carries it is sent.
        ctx.db.exec(QStringLiteral("UPDATE carts SET state = 'pending', ref_id = ?, updated_at = ? WHERE id = ?"),
                    {refId, TimeText::nowIso(), cart});
        HttpReply::html(ex.res, gatewayPage(ex.base, refId, amount));
    });
}

} // namespace pagora::store
