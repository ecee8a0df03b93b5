#pragma once

#include "features/orders/OrderTrackingApiType.h"
#include "net/APIRequestRepresentable.h"

namespace pagora::orders {

// The user's payments ("api/peygiri/carts/get/user"). Carries the user's token: the service
// answers with the payments of whoever asks.
class OrderTrackingApi : public net::APIRequestRepresentable
{
public:
    explicit OrderTrackingApi(OrderTrackingApiType type) : m_type(type) {}

    QString url() const override { return QStringLiteral("api"); }
    QString path() const override;
    net::HTTPMethod method() const override { return net::HTTPMethod::get; }
    std::optional<net::Headers> headers() const override { return authHeaders(); }

private:
    OrderTrackingApiType m_type;
};

} // namespace pagora::orders
