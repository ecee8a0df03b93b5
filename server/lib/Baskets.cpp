/*
 * Keeps the rules of a basket in the database, from the open cart through payment or cancellation.
 * Prices are fixed in the order lines, and applyCoupon turns those lines into the stored total
 * that payable and json read, so it has to run after a change to the lines. Settling turns a
 * cart's lines into library entries and marks it paid; cancelling copies its lines back into the
 * open cart. Methods that lock the mutex call others that lock it too, so it must allow nested
 * locking by one thread.
 */
#include "lib/Baskets.h"

#include "lib/BookJson.h"
#include "lib/Secrets.h"
#include "lib/TimeText.h"
#include "lib/UserJson.h"

#include <QJsonArray>

namespace pagora::store {

// Returns the user's newest open cart, or makes an empty one. The lock covers the search and the
// insert, so two requests at once do not both find nothing and create two carts, and lastInsertId
// belongs to this insert.
qint64 Baskets::openCart(qint64 userId)
{
    std::lock_guard lock(m_db.mutex());
    const QVariant id = m_db.scalar(QStringLiteral("SELECT id FROM carts WHERE user_id = ? AND state = 'open' "
                                                   "ORDER BY id DESC LIMIT 1"),
                                    {userId});
    if (id.isValid())
        return id.toLongLong();
    const QString now = TimeText::nowIso();
    m_db.exec(QStringLiteral("INSERT INTO carts(token, user_id, state, coupon_code, total, total_off, created_at, "
                             "updated_at) VALUES(?,?,'open','',0,0,?,?)"),
              {QStringLiteral("cart-") + Secrets::randomHex(8), userId, now, now});
    return m_db.lastInsertId();
}

bool Baskets::knownKind(const QString &kind)
{
    // The same five names are matched in priceFor, and settle gives the rent kinds their length; a
    // new kind has to be added in those places as well.
    static const QStringList kinds = {QStringLiteral("rent_3"), QStringLiteral("rent_6"), QStringLiteral("rent_12"),
                                      QStringLiteral("ebook"), QStringLiteral("print")};
    return kinds.contains(kind);
}

// Returns the price of a book in the given form, or -1 when it is not sold that way or the kind is
// unknown. Zero is a real price, so callers must test for below zero.
qint64 Baskets::priceFor(const Row &book, const QString &kind)
{
    const char *column = kind == QLatin1String("rent_3")    ? "rent_3_price"
                         : kind == QLatin1String("rent_6")  ? "rent_6_price"
                         : kind == QLatin1String("rent_12") ? "rent_12_price"
                         : kind == QLatin1String("ebook")   ? "ebook_price"
                         : kind == QLatin1String("print")   ? "print_price"
                                                            : nullptr;
    if (!column)
        return -1;
    // For print this column only tells whether a copy is sold: with print_price 90000 and price
    // 120000 the result is 120000, while print_price -1 gives -1.
    const qint64 price = book.value(QLatin1String(column)).toLongLong();
    if (price < 0)
        return -1;
    // A printed copy is charged at the list price (the e-book comes free with it).
    return kind == QLatin1String("print") ? book.value(QStringLiteral("price")).toLongLong() : price;
}

// Looks a code up and reports its percent. The text is trimmed and put in capitals, so "spring"
// finds SPRING, and codes must be stored in capitals to be found. percent is written on Ok and
// left alone otherwise.
Baskets::CouponState Baskets::coupon(const QString &code, int *percent)
{
    const Row r = m_db.one(QStringLiteral("SELECT percent, expires_at FROM coupons WHERE code = ?"),
                           {code.trimmed().toUpper()});
    if (r.isEmpty())
        return CouponState::Unknown;
    if (r.value(QStringLiteral("expires_at")).toLongLong() < TimeText::nowMs())
        return CouponState::Expired;
    *percent = r.value(QStringLiteral("percent")).toInt();
    return CouponState::Ok;
}

// Recomputes the cart's total and discount from its lines and stores them with the code. It does
// not check the coupon; callers do that first. An empty code means no discount, whatever percent
// says, and is the way to refresh the totals after lines change.
void Baskets::applyCoupon(qint64 cartId, const QString &code, int percent)
{
    std::lock_guard lock(m_db.mutex());
    const qint64 sum = m_db.scalar(QStringLiteral("SELECT COALESCE(SUM(price), 0) FROM cart_orders WHERE cart_id = ?"),
                                   {cartId})
                           .toLongLong();
    // Multiplying before dividing keeps the precision, and the division cuts the discount down to
    // a whole number: 15 percent of 99999 is 14999, leaving 85000. The bounds keep the discount
    // between zero and the full sum.
    const qint64 off = code.isEmpty() ? 0 : sum * qBound(0, percent, 100) / 100;
    m_db.exec(QStringLiteral("UPDATE carts SET coupon_code = ?, total = ?, total_off = ?, updated_at = ? WHERE id = ?"),
              {code.trimmed().toUpper(), sum - off, off, TimeText::nowIso(), cartId});
}

qint64 Baskets::payable(qint64 cartId)
{
    // Transport is added once, however many printed lines there are, and coupons do not reduce it,
    // because total holds the discounted sum of the lines alone. The final_price in json follows
    // the same rule, so change both together.
    const Row cart = m_db.one(QStringLiteral("SELECT total FROM carts WHERE id = ?"), {cartId});
    const bool print = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM cart_orders WHERE cart_id = ? AND type = 'print'"),
                                   {cartId})
                           .toLongLong()
                       > 0;
    return cart.value(QStringLiteral("total")).toLongLong() + (print ? printTransport : 0);
}

QJsonObject Baskets::json(qint64 cartId)
{
    std::lock_guard lock(m_db.mutex());
    const Row cart = m_db.one(QStringLiteral("SELECT * FROM carts WHERE id = ?"), {cartId});
    QJsonArray orders;
    bool print = false;
    const QString state = cart.value(QStringLiteral("state")).toString();
    for (const Row &o : m_db.query(QStringLiteral("SELECT * FROM cart_orders WHERE cart_id = ? ORDER BY id"), {cartId})) {
        const Row book = BookJson::bookById(m_db, o.value(QStringLiteral("book_id")).toLongLong());
        print = print || o.value(QStringLiteral("type")).toString() == QLatin1String("print");
        // The line price is the one before any coupon; the discount shows only in the cart's total
        // and total_off.
        const qint64 price = o.value(QStringLiteral("price")).toLongLong();
        // A line whose state is NULL shows the cart's state; settle and cancel write a state into
        // the lines themselves.
        const QVariant orderState = o.value(QStringLiteral("state"));
        const QVariant tracking = o.value(QStringLiteral("tracking_code"));
        // publisher_profit is three tenths of the price, cut to a whole number: 25005 gives 7501.
        orders.append(QJsonObject{{QStringLiteral("type"), o.value(QStringLiteral("type")).toString()},
                                  {QStringLiteral("original_price"), price},
                                  {QStringLiteral("price"), price},
                                  {QStringLiteral("publisher_profit"), price * 3 / 10},
                                  {QStringLiteral("token"), o.value(QStringLiteral("token")).toString()},
                                  {QStringLiteral("created_at"), o.value(QStringLiteral("created_at")).toString()},
                                  {QStringLiteral("updated_at"), o.value(QStringLiteral("updated_at")).toString()},
                                  {QStringLiteral("original_currency"), QStringLiteral("IRT")},
                                  {QStringLiteral("currency"), QStringLiteral("IRT")},
                                  {QStringLiteral("state"), orderState.isNull() ? state : orderState.toString()},
                                  {QStringLiteral("diff_price"), 0},
                                  {QStringLiteral("tracking_code"), tracking.isNull() ? QJsonValue() : QJsonValue(tracking.toString())},
                                  {QStringLiteral("book"), BookJson::basic(m_db, book)}});
    }
    const qint64 total = cart.value(QStringLiteral("total")).toLongLong();
    const qint64 transport = print ? printTransport : 0;
    const QVariant payedAt = cart.value(QStringLiteral("payed_at"));
    return {{QStringLiteral("total"), total},
            {QStringLiteral("payed_at"), payedAt.isNull() ? QJsonValue() : QJsonValue(payedAt.toString())},
            {QStringLiteral("token"), cart.value(QStringLiteral("token")).toString()},
            {QStringLiteral("created_at"), cart.value(QStringLiteral("created_at")).toString()},
            {QStringLiteral("updated_at"), cart.value(QStringLiteral("updated_at")).toString()},
            {QStringLiteral("transport_price"), transport},
            {QStringLiteral("total_off"), cart.value(QStringLiteral("total_off")).toLongLong()},
            {QStringLiteral("state"), state},
            {QStringLiteral("total_diff_price"), 0},
            {QStringLiteral("message"), QString()},
            {QStringLiteral("final_price"), total + transport},
            {QStringLiteral("orders"), orders}};
}

QJsonObject Baskets::paymentJson(qint64 cartId)
{
    std::lock_guard lock(m_db.mutex());
    // Starts from the basket answer and changes what a payment record shows differently: no
    // message, and an empty text in place of null for an unpaid cart's payed_at.
    QJsonObject o = json(cartId);
    o.remove(QStringLiteral("message"));
    if (o.value(QLatin1String("payed_at")).isNull())
        o.insert(QStringLiteral("payed_at"), QString());
    const qint64 userId = m_db.scalar(QStringLiteral("SELECT user_id FROM carts WHERE id = ?"), {cartId}).toLongLong();
    const Row u = m_db.one(QStringLiteral("SELECT * FROM users WHERE id = ?"), {userId});
    // NULL columns come out as empty text, which is why email is tested separately to stay null.
    auto t = [&u](const char *k) { return u.value(QLatin1String(k)).toString(); };
    o.insert(QStringLiteral("account"), QJsonObject{{QStringLiteral("title"), t("title")},
                                                   {QStringLiteral("email"), u.value(QStringLiteral("email")).isNull()
                                                                                 ? QJsonValue()
                                                                                 : QJsonValue(t("email"))},
                                                   {QStringLiteral("role"), QStringLiteral("user")},
                                                   {QStringLiteral("confirmed"), 1},
                                                   {QStringLiteral("phone"), t("phone")},
                                                   {QStringLiteral("token"), t("token")},
                                                   {QStringLiteral("oauth_provider"), QJsonValue()},
                                                   {QStringLiteral("address"), t("address")},
                                                   {QStringLiteral("postal_code"), t("postal_code")},
                                                   {QStringLiteral("invite_code"), t("invite_code")},
                                                   {QStringLiteral("inviter_id"), UserJson::inviterId(u)},
                                                   {QStringLiteral("change_password_at"), t("change_password_at")},
                                                   {QStringLiteral("created_at"), t("created_at")},
                                                   {QStringLiteral("updated_at"), t("updated_at")},
                                                   {QStringLiteral("bazaar_credit"), 0},
                                                   {QStringLiteral("description"), QString()}});
    return o;
}

// Books the cart's lines into the owner's library and marks cart and lines paid. It does not look
// at the cart's state, so the caller has to settle a cart once: a second run would add the rental
// months again. The commit comes last, after the library entries and both state changes.
void Baskets::settle(qint64 cartId)
{
    Database::Transaction tx(m_db);
    const Row cart = m_db.one(QStringLiteral("SELECT * FROM carts WHERE id = ?"), {cartId});
    const qint64 userId = cart.value(QStringLiteral("user_id")).toLongLong();
    const qint64 now = TimeText::nowMs();
    for (const Row &o : m_db.query(QStringLiteral("SELECT * FROM cart_orders WHERE cart_id = ?"), {cartId})) {
        const qint64 bookId = o.value(QStringLiteral("book_id")).toLongLong();
        const QString kind = o.value(QStringLiteral("type")).toString();
        // A book sold only in print is posted; there is nothing to put in the library.
        if (!BookJson::hasEbook(BookJson::bookById(m_db, bookId)))
            continue;
        // Zero stands for ebook and print, which both give the e-book without an end and are
        // stored with a NULL expire_at.
        const int months = kind == QLatin1String("rent_3") ? 3 : kind == QLatin1String("rent_6") ? 6
                                                           : kind == QLatin1String("rent_12") ? 12 : 0;
        const Row entry = m_db.one(QStringLiteral("SELECT * FROM library WHERE user_id = ? AND book_id = ?"),
                                   {userId, bookId});
        if (entry.isEmpty()) {
            m_db.exec(QStringLiteral("INSERT INTO library(token, user_id, book_id, expire_at, last_read_page_index, "
                                     "created_at, updated_at) VALUES(?,?,?,?,0,?,?)"),
                      {QStringLiteral("lib-") + Secrets::randomHex(8), userId, bookId,
                       months ? QVariant(now + months * monthMs) : QVariant(), now, now});
            continue;
        }
        // A book owned for good can still turn up here through a printed order, and a rental must
        // not put an end date on it.
        const QVariant expire = entry.value(QStringLiteral("expire_at"));
        if (expire.isNull())
            continue; // already owned for good
        // A rental adds to what is left: with 10 days remaining, rent_3 ends three months after
        // that old end, while one that ran out 10 days ago counts from now. A purchase replaces
        // the date with NULL.
        const QVariant newExpire = months ? QVariant(qMax(expire.toLongLong(), now) + months * monthMs) : QVariant();
        m_db.exec(QStringLiteral("UPDATE library SET expire_at = ?, updated_at = ? WHERE id = ?"),
                  {newExpire, now, entry.value(QStringLiteral("id"))});
    }
    const QString iso = TimeText::iso(now);
    m_db.exec(QStringLiteral("UPDATE carts SET state = ?, payed_at = ?, updated_at = ? WHERE id = ?"),
              {paidState(), iso, iso, cartId});
    m_db.exec(QStringLiteral("UPDATE cart_orders SET state = ?, updated_at = ? WHERE cart_id = ?"),
              {paidState(), iso, cartId});
    tx.commit();
}

void Baskets::cancel(qint64 cartId)
{
    Database::Transaction tx(m_db);
    const Row cart = m_db.one(QStringLiteral("SELECT * FROM carts WHERE id = ?"), {cartId});
    const qint64 userId = cart.value(QStringLiteral("user_id")).toLongLong();
    const QString now = TimeText::nowIso();
    // The state has to change before openCart runs; otherwise a cart still open could be found
    // again as its own target.
    m_db.exec(QStringLiteral("UPDATE carts SET state = ?, updated_at = ? WHERE id = ?"), {cancelledState(), now, cartId});
    m_db.exec(QStringLiteral("UPDATE cart_orders SET state = ?, updated_at = ? WHERE cart_id = ?"),
              {cancelledState(), now, cartId});
    // The books go back into the open basket, so that the user can try again.
    const qint64 open = openCart(userId);
    // The old lines stay with the cancelled cart; the copies get new tokens but keep kind and
    // price.
    for (const Row &o : m_db.query(QStringLiteral("SELECT * FROM cart_orders WHERE cart_id = ?"), {cartId})) {
        const QVariant bookId = o.value(QStringLiteral("book_id"));
        // A book already in the open basket is skipped, so the choice made there stands and the
        // book does not get a second line.
        if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM cart_orders WHERE cart_id = ? AND book_id = ?"), {open, bookId})
                .toLongLong()
            > 0)
            continue;
        m_db.exec(QStringLiteral("INSERT INTO cart_orders(token, cart_id, book_id, type, price, created_at, updated_at) "
                                 "VALUES(?,?,?,?,?,?,?)"),
                  {QStringLiteral("order-") + Secrets::randomHex(8), open, bookId, o.value(QStringLiteral("type")),
                   o.value(QStringLiteral("price")), now, now});
    }
    // Brings the open cart's total in line with the copied lines; a coupon on it is dropped.
    applyCoupon(open, QString(), 0);
    tx.commit();
}

} // namespace pagora::store
