#pragma once

#include <QJsonObject>
#include <QString>

namespace pagora::shell {

// The coupon typed at checkout: the body of the coupon check and the source of the payment
// request's query.
struct CouponCodeCommand
{
    QString couponCode;

    QJsonObject toJson() const { return {{QStringLiteral("coupon_code"), couponCode}}; }
    QJsonObject toJsonGateway() const { return {{QStringLiteral("coupon"), couponCode}}; }
};

} // namespace pagora::shell
