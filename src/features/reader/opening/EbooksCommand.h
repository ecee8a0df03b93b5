#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace pagora::reader {

// The argument of every EbookUsecase call.
struct EbooksCommand
{
    QString bookToken;
    QString color;
    QString type;
    QJsonValue properties;
    int pageIndex = 0;
    QString token; // annotation token

    // Body of the annotation add and change requests.
    // A bookmark has no colour: the key is left out rather than sent empty.
    QJsonObject toJson() const
    {
        QJsonObject body{{QStringLiteral("type"), type}, {QStringLiteral("properties"), properties}};
        if (!color.isEmpty())
            body.insert(QStringLiteral("color"), color);
        return body;
    }
};

} // namespace pagora::reader
