#pragma once

#include "shell/cart/ShoppingCartRepository.h"

#include <memory>

namespace pagora::shell {

// What the basket, checkout and book page ask of the basket; forwards to the repository (the
// service's by default, a test's when given).
class ShoppingCartUsecase
{
public:
    explicit ShoppingCartUsecase(std::shared_ptr<ShoppingCartRepository> repository = {});

    QFuture<net::Result<records::BasketModel>> getBasket() { return m_repository->getBasket(); }
    QFuture<net::Result<records::BasketModel>> addToBasket(const QString &kind, const QString &bookToken)
    {
        return m_repository->addToBasket(kind, bookToken);
    }
    QFuture<net::Result<records::BasketModel>> removeFromBasket(const BaseTokenIdCommand &command)
    {
        return m_repository->removeFromBasket(command);
    }
    QFuture<net::Result<records::BasketModel>> checkCoupon(const CouponCodeCommand &command)
    {
        return m_repository->checkCoupon(command);
    }
    QFuture<net::Result<QVariant>> gateway(const CouponCodeCommand &command) { return m_repository->gateway(command); }

private:
    std::shared_ptr<ShoppingCartRepository> m_repository;
};

} // namespace pagora::shell
