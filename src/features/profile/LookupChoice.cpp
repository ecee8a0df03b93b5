/*
 * Serialises a choice by its token alone: a title with an empty token still gives null.
 */
#include "features/profile/LookupChoice.h"

#include <QJsonObject>

namespace pagora::profile {

QJsonValue LookupChoice::toJson() const
{
    if (token.isEmpty())
        return QJsonValue(QJsonValue::Null);
    return QJsonObject{{QStringLiteral("title"), title}, {QStringLiteral("token"), token}};
}

} // namespace pagora::profile
