#pragma once

#include "net/Result.h"
#include "records/Paymentable.h"

#include <QFuture>
#include <QList>

namespace pagora::orders {

// The user's payments, first page only. A failure, an empty answer or an answer that does not
// decode (one entry without "created_at" is enough) is a ServerFailure.
class OrderTrackingRepositoryImp
{
public:
    virtual ~OrderTrackingRepositoryImp() = default;
    virtual QFuture<net::Result<QList<records::Paymentable>>> getOrderTracking();

    // The "data" list of an answer; nothing when it does not decode.
    static std::optional<QList<records::Paymentable>> decode(const QJsonValue &answer, QString *error = nullptr);
};

} // namespace pagora::orders
