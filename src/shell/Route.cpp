/*
 * Turns a route into a map that QML can read.
 */
#include "shell/Route.h"

namespace pagora::shell {

QVariantMap Route::toMap() const
{
    QVariantMap map{{QStringLiteral("id"), id},
                    {QStringLiteral("name"), name},
                    {QStringLiteral("screen"), screen},
                    {QStringLiteral("arguments"), arguments}};
    // A controller deleted meanwhile leaves the QPointer null, so the key is absent rather than
    // null.
    if (controller)
        map.insert(QStringLiteral("controller"), QVariant::fromValue<QObject *>(controller.data()));
    return map;
}

} // namespace pagora::shell
