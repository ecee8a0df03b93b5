#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace pagora::bookspage {

// The body of putting one book in the basket: the purchase kind ("rent_3", "rent_6", "rent_12",
// "ebook", "print") and the book's token.
struct AddToBasketCommand
{
    QString type;
    QString token;

    QJsonObject toJson() const
    {
        const QJsonObject order{{QStringLiteral("type"), type},
                                {QStringLiteral("book"), QJsonObject{{QStringLiteral("token"), token}}},
                                {QStringLiteral("original_price"), QJsonValue::Null}};
        return {{QStringLiteral("orders"), QJsonArray{order}}};
    }
};

} // namespace pagora::bookspage
