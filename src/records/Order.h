#pragma once

#include "records/Book.h"

#include <QJsonObject>
#include <QString>
#include <QVariant>

#include <optional>

namespace pagora::records {

// One line of a basket or of a payment: a book with a purchase kind ("rent_3", "rent_6",
// "rent_12", "ebook", "print") and its price. Kept as received for toJson.
class Order
{
public:
    std::optional<QString> type;
    std::optional<QString> token;
    std::optional<QString> currency;
    std::optional<double> originalPrice;
    // Any JSON value in a basket; a number in a payment (see fromPaymentJson).
    QVariant price;
    // Any JSON value in a basket; a text in a payment.
    QVariant state;
    std::optional<Book> book;

    static std::optional<Order> fromJson(const QJsonObject &json, QString *error = nullptr);
    // The stricter form of a payment's line: "price" a number and "state" a text.
    static std::optional<Order> fromPaymentJson(const QJsonObject &json, QString *error = nullptr);
    QJsonObject toJson() const { return m_json; }

    friend bool operator==(const Order &a, const Order &b) { return a.m_json == b.m_json; }

private:
    QJsonObject m_json;
};

} // namespace pagora::records
