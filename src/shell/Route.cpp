#include "shell/Route.h"

namespace pagora::shell {

QVariantMap Route::toMap() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("screen"), screen},
            {QStringLiteral("arguments"), arguments}};
}

} // namespace pagora::shell
