#pragma once

#include <QString>

namespace pagora::shell {

// The payment the user is making in the browser: its reference id, from the moment the payment
// page opens until its return link has been taken. Kept in the settings, so a return link that
// starts the client afresh still finds it. A return link is acted on only while a payment is
// under way, and only once: any other arrival of the link (a stale page, a second click, a link
// made by someone else) opens nothing.
class PaymentUnderWay
{
public:
    static inline const QString kSettingsKey = QStringLiteral("PaymentUnderWay");

    static void begin(const QString &refId);
    // The reference id of the payment under way; empty when there is none.
    static QString current();
    // Ends the payment under way and returns its reference id (empty when there was none).
    static QString take();
};

} // namespace pagora::shell
