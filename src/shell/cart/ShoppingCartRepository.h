#pragma once

#include "net/Result.h"
#include "records/BasketModel.h"
#include "shell/cart/BaseTokenIdCommand.h"
#include "shell/cart/CouponCodeCommand.h"

#include <QFuture>
#include <QVariant>

namespace pagora::shell {

// The service's basket. Each call gives the decoded answer or a failure; a connection failure
// keeps its kind (the basket screen tells it apart), every other one is a ServerFailure, and an
// empty answer counts as one.
class ShoppingCartRepository
{
public:
    virtual ~ShoppingCartRepository() = default;

    virtual QFuture<net::Result<records::BasketModel>> getBasket() = 0;
    // One line of `kind` ("rent_3", "rent_6", "rent_12", "ebook", "print") for the book.
    virtual QFuture<net::Result<records::BasketModel>> addToBasket(const QString &kind, const QString &bookToken) = 0;
    virtual QFuture<net::Result<records::BasketModel>> removeFromBasket(const BaseTokenIdCommand &command) = 0;
    virtual QFuture<net::Result<records::BasketModel>> checkCoupon(const CouponCodeCommand &command) = 0;
    // The payment request: the gateway's page as a QString, or a QJsonObject when the service
    // settled the basket without a payment.
    virtual QFuture<net::Result<QVariant>> gateway(const CouponCodeCommand &command) = 0;
};

} // namespace pagora::shell
