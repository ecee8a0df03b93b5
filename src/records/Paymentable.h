#pragma once

#include "records/Account.h"
#include "records/Order.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace pagora::records {

// One payment of the user (a basket sent to payment) with its lines. "created_at" is required
// and must read as a date and time: without it the entry, and so the whole list, fails.
class Paymentable
{
public:
    std::optional<double> total;
    std::optional<double> transportPrice;
    std::optional<double> totalOff;
    std::optional<QString> token;
    std::optional<QString> state;
    QDateTime createdAt;
    QList<Order> orders;
    std::optional<Account> account;

    static std::optional<Paymentable> fromJson(const QJsonObject &json, QString *error = nullptr);
    QJsonObject toJson() const { return m_json; }

    // The service's time texts: ISO 8601 (with or without milliseconds and zone) or
    // "yyyy-MM-dd HH:mm:ss". Invalid when none fits.
    static QDateTime parseTime(const QString &text);

    friend bool operator==(const Paymentable &a, const Paymentable &b) { return a.m_json == b.m_json; }

private:
    QJsonObject m_json;
};

} // namespace pagora::records
