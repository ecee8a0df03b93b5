/*
 * Parses a basket and answers whether it holds a printed line.
 */
#include "records/BasketModel.h"

#include "records/JsonFields.h"

namespace pagora::records {

std::optional<BasketModel> BasketModel::fromJson(const QJsonObject &json, QString *error)
{
    JsonFields f(json, error);
    BasketModel b;
    b.total = f.number("total");
    b.transportPrice = f.number("transport_price");
    b.totalOff = f.number("total_off");
    b.finalPrice = f.number("final_price");
    // Read without keeping the result; the value remains available only in the stored JSON.
    f.number("total_diff_price");
    b.token = f.text("token");
    b.message = f.text("message");
    f.text("created_at");
    f.text("updated_at");
    b.state = f.freeValue("state");
    // No list becomes an empty one, so callers can loop over orders without a check.
    b.orders = f.list<Order>("orders", JsonFields::Optional, &Order::fromJson).value_or(QList<Order>());
    if (!f.ok())
        return std::nullopt;
    // toJson() and operator== use this copy, so later changes to the public fields do not show in
    // either.
    b.m_json = json;
    return b;
}

bool BasketModel::hasPrintedBook() const
{
    for (const Order &o : orders) {
        if (o.type == QLatin1String("print"))
            return true;
    }
    return false;
}

} // namespace pagora::records
