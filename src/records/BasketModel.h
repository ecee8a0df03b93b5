#pragma once

#include "records/Order.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace pagora::records {

// The user's basket on the service: its lines and amounts. Every key is optional; `total` is
// what the lines cost after the coupon's discount `totalOff`, shipping comes on top.
class BasketModel
{
public:
    std::optional<double> total;
    std::optional<double> transportPrice;
    std::optional<double> totalOff;
    std::optional<double> finalPrice;
    std::optional<QString> token;
    std::optional<QString> message;
    QVariant state;
    QList<Order> orders;

    static std::optional<BasketModel> fromJson(const QJsonObject &json, QString *error = nullptr);
    QJsonObject toJson() const { return m_json; }

    bool hasPrintedBook() const;

    friend bool operator==(const BasketModel &a, const BasketModel &b) { return a.m_json == b.m_json; }

private:
    QJsonObject m_json;
};

} // namespace pagora::records
