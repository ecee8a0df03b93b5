/*
 * Describes each basket call as a path, an HTTP method and headers, all chosen by the call type.
 * The removed line's token and the coupon travel inside the path, so the argument must be set
 * before the request is made.
 */
#include "shell/cart/ShoppingCartApi.h"

#include <QUrl>

namespace pagora::shell {

namespace {

// For example, "A&B 1" becomes "A%26B%201". The encoded form is pure ASCII, so reading it as
// Latin-1 loses nothing.
QString encoded(const QString &text)
{
    // Everything but the unreserved characters is escaped, so a token cannot reach another path
    // and a coupon with "&", "=", "+" or blanks stays one query value.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

// Fetching adds nothing to the base URL. Only removal and payment read m_argument; if it was not
// set, the path ends in a bare "/remove/" or an empty coupon_code.
QString ShoppingCartApi::path() const
{
    switch (m_type) {
    case ShoppingCartApiType::getBasket: return QString();
    case ShoppingCartApiType::addToBasket: return QStringLiteral("/add");
    case ShoppingCartApiType::removeFromBasket: return QStringLiteral("/remove/") + encoded(m_argument);
    case ShoppingCartApiType::checkCoupon: return QStringLiteral("/checkout-coupon");
    case ShoppingCartApiType::gateway: return QStringLiteral("/pay?gateway=ap&coupon_code=") + encoded(m_argument);
    }
    return {};
}

net::HTTPMethod ShoppingCartApi::method() const
{
    switch (m_type) {
    case ShoppingCartApiType::getBasket:
    case ShoppingCartApiType::gateway: return net::HTTPMethod::get;
    case ShoppingCartApiType::addToBasket:
    case ShoppingCartApiType::removeFromBasket: return net::HTTPMethod::post;
    case ShoppingCartApiType::checkCoupon: return net::HTTPMethod::put;
    }
    // Reached only for a value outside the enum, as the switch names each enumerator.
    return net::HTTPMethod::get;
}

std::optional<net::Headers> ShoppingCartApi::headers() const
{
    net::Headers headers = authHeaders();
    if (m_type == ShoppingCartApiType::addToBasket || m_type == ShoppingCartApiType::checkCoupon)
        headers.insert(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    return headers;
}

} // namespace pagora::shell
