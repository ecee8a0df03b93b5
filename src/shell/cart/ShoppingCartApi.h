#pragma once

#include "net/APIRequestRepresentable.h"
#include "shell/cart/ShoppingCartApiType.h"

namespace pagora::shell {

// The basket endpoint "api/shopping-cart": fetch, add, remove a line, check a coupon and ask
// for a payment transaction. Every call carries the device and the user's token.
class ShoppingCartApi : public net::APIRequestRepresentable
{
public:
    explicit ShoppingCartApi(ShoppingCartApiType type) : m_type(type) {}

    // The removed line's token (removeFromBasket) or the coupon text (gateway).
    void setArgument(const QString &argument) { m_argument = argument; }

    QString url() const override { return QStringLiteral("api/shopping-cart"); }
    QString path() const override;
    net::HTTPMethod method() const override;
    std::optional<net::Headers> headers() const override;

private:
    ShoppingCartApiType m_type;
    QString m_argument;
};

} // namespace pagora::shell
