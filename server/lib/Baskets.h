#pragma once

#include "lib/Database.h"

#include <QJsonObject>
#include <QString>

namespace pagora::store {

// Baskets (carts), their orders, coupons and settling a paid basket into the library.
class Baskets
{
public:
    explicit Baskets(Database &db) : m_db(db) {}

    // The user's open basket; made when there is none.
    qint64 openCart(qint64 userId);
    QJsonObject json(qint64 cartId);
    // A payment record for the order list (basket + "account").
    QJsonObject paymentJson(qint64 cartId);

    // Price of a purchase kind for a book row; -1 when that form is not offered.
    static qint64 priceFor(const Row &book, const QString &kind);
    static bool knownKind(const QString &kind);

    enum class CouponState { Ok, Unknown, Expired };
    CouponState coupon(const QString &code, int *percent);
    // Recomputes total and discount of a basket with the given coupon (empty: none).
    void applyCoupon(qint64 cartId, const QString &code, int percent);
    qint64 payable(qint64 cartId);

    // Puts the basket's books into the owner's library and marks it paid.
    void settle(qint64 cartId);
    // Marks a pending basket cancelled and gives its orders back to an open basket.
    void cancel(qint64 cartId);

    // A basket is "open" while the user fills it and "pending" while it waits at the gateway
    // (both the service's own words). Once it has left the gateway, it and its orders take the
    // order states the client knows: paid is "payed", cancelled at the gateway is "canceled_acc";
    // "accepted", "sent_print", "sent_ebook" and "canceled_req" follow in the service's later work.
    static QString paidState() { return QStringLiteral("payed"); }
    static QString cancelledState() { return QStringLiteral("canceled_acc"); }

    static constexpr qint64 printTransport = 35000;
    static constexpr qint64 monthMs = 30LL * 24 * 3600 * 1000;

private:
    Database &m_db;
};

} // namespace pagora::store
