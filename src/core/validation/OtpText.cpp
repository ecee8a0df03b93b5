/*
 * Converts the digits first, then filters them up to the limit: "12-34 567" with a length of 6
 * gives "123456".
 */
#include "core/validation/OtpText.h"

#include "core/PersianDigits.h"

namespace pagora::core {

QString OtpText::sanitiseCode(const QString &text, int length)
{
    const QString latin = georgianNumber(text);
    QString digits;
    for (const QChar c : latin) {
        if (digits.size() >= length)
            break;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    return digits;
}

} // namespace pagora::core
