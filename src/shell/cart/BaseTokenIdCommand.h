#pragma once

#include <QJsonObject>
#include <QString>

namespace pagora::shell {

// A request naming one thing by its token (a basket line to remove).
struct BaseTokenIdCommand
{
    QString token;

    QJsonObject toJson() const { return {{QStringLiteral("token"), token}}; }
};

} // namespace pagora::shell
