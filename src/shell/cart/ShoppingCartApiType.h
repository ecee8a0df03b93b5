#pragma once

namespace pagora::shell {

// The calls on the service's shopping basket.
enum class ShoppingCartApiType {
    getBasket,
    addToBasket,
    removeFromBasket,
    checkCoupon,
    gateway,
};

} // namespace pagora::shell
