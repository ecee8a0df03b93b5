/*
 * Maps the request type to its path; a value outside the enum gives an empty one.
 */
#include "features/orders/OrderTrackingApi.h"

namespace pagora::orders {

QString OrderTrackingApi::path() const
{
    switch (m_type) {
    case OrderTrackingApiType::getOrderTracking: return QStringLiteral("/peygiri/carts/get/user");
    }
    return {};
}

} // namespace pagora::orders
