/*
 * Tests type, length, prefix and then each character in turn; a text that passes comes back
 * unchanged, without trimming or conversion.
 */
#include "lib/PhoneNumber.h"

namespace pagora::store {

QString PhoneNumber::clientForm(const QJsonValue &value)
{
    if (!value.isString())
        return {};
    const QString text = value.toString();
    if (text.size() < 11 || text.size() > 13 || !text.startsWith(QLatin1String("98")))
        return {};
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return {};
    }
    return text;
}

} // namespace pagora::store
