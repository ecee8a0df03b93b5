#pragma once

#include <QJsonValue>
#include <QString>

namespace pagora::profile {

// One lookup choice of the profile editor: the title shown and the token the service knows.
struct LookupChoice
{
    QString title;
    QString token;

    // {"title", "token"} when the token is a non-empty text, else null (the choice was cleared).
    QJsonValue toJson() const;
};

} // namespace pagora::profile
