/*
 * Names the requests OrderTrackingApi can build; its path() switches on them.
 */
#pragma once

namespace pagora::orders {

enum class OrderTrackingApiType {
    getOrderTracking,
};

} // namespace pagora::orders
