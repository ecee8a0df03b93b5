#pragma once

#include <QString>
#include <QVariantMap>

namespace pagora::shell {

// Query of the version check: the client-kind text and the build number.
class VersionCommand
{
public:
    QString type;
    QString appVersion;

    QVariantMap toJson() const
    {
        return {{QStringLiteral("type"), type}, {QStringLiteral("app_version"), appVersion}};
    }
};

} // namespace pagora::shell
