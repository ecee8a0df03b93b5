#pragma once

#include "shell/cart/ShoppingCartRepository.h"

namespace pagora::shell {

// ShoppingCartRepository over ShoppingCartApi and APIProvider.
class ShoppingCartRepositoryImp : public ShoppingCartRepository
{
public:
    QFuture<net::Result<records::BasketModel>> getBasket() override;
    QFuture<net::Result<records::BasketModel>> addToBasket(const QString &kind, const QString &bookToken) override;
    QFuture<net::Result<records::BasketModel>> removeFromBasket(const BaseTokenIdCommand &command) override;
    QFuture<net::Result<records::BasketModel>> checkCoupon(const CouponCodeCommand &command) override;
    QFuture<net::Result<QVariant>> gateway(const CouponCodeCommand &command) override;

    // The body of an add: one order of that kind for the book, with no price of its own.
    static QJsonObject addToBasketBody(const QString &kind, const QString &bookToken);
    // What a payment answer's bytes are: a JSON object, or else the text itself; nothing for an
    // empty answer.
    static std::optional<QVariant> gatewayAnswer(const QByteArray &body);
};

} // namespace pagora::shell
