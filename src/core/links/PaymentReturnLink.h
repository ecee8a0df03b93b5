#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace pagora::core {

// The application link a payment returns through: "pagora://payment_back?result=success" (or
// the path form "pagora:/payment_back…"). Only its path and query count; the outcome is a
// success only when the query is exactly "result=success".
class PaymentReturnLink
{
public:
    // The path of a link: "pagora://payment_back?x" and "pagora:/payment_back?x" both give
    // "/payment_back" (a custom scheme's first part lands in the host).
    static QString pathOf(const QUrl &url);

    // The outcome the link reports (true: paid); none when the text is no payment return link.
    static std::optional<bool> outcomeOf(const QString &link);
};

} // namespace pagora::core
