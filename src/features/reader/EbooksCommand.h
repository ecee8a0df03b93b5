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
    QJsonObject toJson() const
    {
        return QJsonObject{{QStringLiteral("color"), color},
                           {QStringLiteral("type"), type},
                           {QStringLiteral("properties"), properties}};
    }
};

} // namespace pagora::reader
