/*
 * Decodes a basket or payment line, where a wrong type in a checked key rejects the whole line;
 * the payment form adds two checks and then hands the same object to the basket form.
 */
#include "records/Order.h"

#include "records/JsonFields.h"

namespace pagora::records {

std::optional<Order> Order::fromJson(const QJsonObject &json, QString *error)
{
    JsonFields f(json, error);
    Order o;
    o.type = f.text("type");
    o.token = f.text("token");
    o.currency = f.text("currency");
    // The result is dropped because this call only checks the type; the value itself lives on in
    // m_json.
    f.text("original_currency");
    f.text("created_at");
    f.text("updated_at");
    o.originalPrice = f.number("original_price");
    f.number("publisher_profit");
    f.number("diff_price");
    o.price = f.freeValue("price");
    o.state = f.freeValue("state");
    o.book = f.record<Book>("book", &Book::fromJson);
    if (!f.ok())
        return std::nullopt;
    o.m_json = json;
    return o;
}

std::optional<Order> Order::fromPaymentJson(const QJsonObject &json, QString *error)
{
    JsonFields f(json, error);
    // fromJson would take any JSON value here, so the narrower type must be checked first.
    f.number("price");
    f.text("state");
    if (!f.ok())
        return std::nullopt;
    return fromJson(json, error);
}

} // namespace pagora::records
