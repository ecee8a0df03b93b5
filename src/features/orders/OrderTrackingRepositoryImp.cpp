/*
 * Requests the first page of the user's payments and decodes the answer. decode() reads the list
 * and fills an error text, which getOrderTracking() logs when decoding fails.
 */
#include "features/orders/OrderTrackingRepositoryImp.h"

#include "features/orders/OrderTrackingApi.h"
#include "net/RepositoryCall.h"
#include "records/JsonFields.h"

namespace pagora::orders {

std::optional<QList<records::Paymentable>> OrderTrackingRepositoryImp::decode(const QJsonValue &answer, QString *error)
{
    if (!answer.isObject()) {
        if (error)
            *error = QStringLiteral("not an object");
        return std::nullopt;
    }
    records::JsonFields f(answer.toObject(), error);
    auto data = f.list<records::Paymentable>("data", records::JsonFields::Required, &records::Paymentable::fromJson);
    // f gathers errors while the list is read, so this check has to come after the read and before
    // data is returned.
    if (!f.ok())
        return std::nullopt;
    return data;
}

QFuture<net::Result<QList<records::Paymentable>>> OrderTrackingRepositoryImp::getOrderTracking()
{
    OrderTrackingApi api(OrderTrackingApiType::getOrderTracking);
    api.setQuery({{QStringLiteral("type"), QStringLiteral("all")}, {QStringLiteral("page"), QStringLiteral("1")}});
    return net::toModel<QList<records::Paymentable>>(api.request(), [](const QJsonValue &json) {
        QString error;
        auto list = decode(json, &error);
        // The reason is logged here because the nullopt passed on carries none.
        if (!list)
            qWarning("payments answer not understood: %s", qPrintable(error));
        return list;
    });
}

} // namespace pagora::orders
