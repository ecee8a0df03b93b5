/*
 * Decodes a payment with its lines and account, and turns its creation text into a QDateTime.
 */
#include "records/Paymentable.h"

#include "records/JsonFields.h"

namespace pagora::records {

QDateTime Paymentable::parseTime(const QString &text)
{
    // The formats run in order and the first valid result wins. A text without a zone is read as
    // local time.
    QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!t.isValid())
        t = QDateTime::fromString(text, Qt::ISODate);
    if (!t.isValid())
        t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return t;
}

std::optional<Paymentable> Paymentable::fromJson(const QJsonObject &json, QString *error)
{
    JsonFields f(json, error);
    Paymentable p;
    p.total = f.number("total");
    p.transportPrice = f.number("transport_price");
    p.totalOff = f.number("total_off");
    f.number("total_diff_price");
    f.number("final_price");
    p.token = f.text("token");
    p.state = f.text("state");
    f.text("payed_at");
    f.text("updated_at");
    const std::optional<QString> created = f.text("created_at");
    // A created_at of the wrong type also leaves `created` empty, so without this check it would
    // be treated as a missing key.
    if (f.ok()) {
        if (!created)
            f.fail(QStringLiteral("created_at"), QStringLiteral("required"));
        else if (p.createdAt = parseTime(*created); !p.createdAt.isValid())
            f.fail(QStringLiteral("created_at"), QStringLiteral("not a date and time"));
    }
    // An absent list becomes an empty one. Each line goes through the stricter payment form, so
    // one bad line rejects the payment.
    p.orders = f.list<Order>("orders", JsonFields::Optional, &Order::fromPaymentJson).value_or(QList<Order>());
    p.account = f.record<Account>("account", &Account::fromJson);
    if (!f.ok())
        return std::nullopt;
    // Keeps the whole object, so keys that were only checked above still reach toJson and
    // operator==.
    p.m_json = json;
    return p;
}

} // namespace pagora::records
