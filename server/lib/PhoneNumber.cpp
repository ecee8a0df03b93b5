#include "lib/PhoneNumber.h"

namespace pagora::store {

QString PhoneNumber::normalise(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            digits.append(c);
        else if (u >= 0x06F0 && u <= 0x06F9) // Persian digits
            digits.append(QChar(u'0' + (u - 0x06F0)));
        else if (u >= 0x0660 && u <= 0x0669) // Arabic-Indic digits
            digits.append(QChar(u'0' + (u - 0x0660)));
        else if (c == u'+' || c == u' ' || c == u'-')
            continue;
        else
            return {};
    }
    if (digits.startsWith(QLatin1String("0098")))
        digits = digits.mid(2);
    else if (digits.startsWith(u'0'))
        digits = QStringLiteral("98") + digits.mid(1);
    else if (!digits.startsWith(QLatin1String("98")))
        digits = QStringLiteral("98") + digits;
    while (digits.startsWith(QLatin1String("980")))
        digits.remove(2, 1);
    if (digits.size() < 11 || digits.size() > 13)
        return {};
    return digits;
}

} // namespace pagora::store
