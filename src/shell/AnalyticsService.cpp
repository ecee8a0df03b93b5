/*
 * Turns usage events into JSON lines and appends them to one process-wide log, after recordsEvents
 * has ruled out the desktop platforms that keep none.
 */
#include "shell/AnalyticsService.h"

#include "shell/Platform.h"
#include "shell/Timers.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAnalyticsService, "pagora.shell.analytics")

namespace pagora::shell {

AnalyticsService::AnalyticsService()
    : m_log(QStringLiteral("events.log"))
{
}

AnalyticsService *AnalyticsService::instance()
{
    static AnalyticsService service;
    return &service;
}

bool AnalyticsService::recordsEvents()
{
    const Platform::Kind kind = Platform::current();
    return kind != Platform::Kind::Windows && kind != Platform::Kind::MacOS;
}

bool AnalyticsService::logScreens(const QString &name, const QVariantMap &parameters)
{
    if (!recordsEvents())
        return false;
    // The time comes from Timers, not directly from the system clock, and is written in UTC with
    // milliseconds: 0 gives 1970-01-01T00:00:00.000Z.
    const QJsonObject event{
        {QStringLiteral("time"), QDateTime::fromMSecsSinceEpoch(Timers::instance()->nowMs(), Qt::UTC)
                                     .toString(Qt::ISODateWithMs)},
        {QStringLiteral("name"), name},
        {QStringLiteral("parameters"), QJsonObject::fromVariantMap(parameters)},
    };
    qCDebug(lcAnalyticsService) << "event" << name;
    // Compact output holds no line breaks, and those inside values are escaped, so an event stays
    // on one line.
    m_log.append(QString::fromUtf8(QJsonDocument(event).toJson(QJsonDocument::Compact)));
    return true;
}

} // namespace pagora::shell
