/*
 * Turns a colour text into a 32-bit ARGB number, one hexadecimal digit at a time.
 */
#include "records/ColorHelper.h"

namespace pagora::records {

std::optional<quint32> ColorHelper::fromHex(const QString &text)
{
    QString s = text;
    // The length is tested with any "#" still in place: "#4ea1e4" becomes "ff#4ea1e4", and the
    // sign is then cut from the middle.
    if (s.size() == 6 || s.size() == 7)
        s.prepend(QLatin1String("ff"));
    const qsizetype hash = s.indexOf(u'#');
    if (hash >= 0)
        s.remove(hash, 1);
    if (s.isEmpty() || s.size() > 8)
        return std::nullopt;
    quint32 value = 0;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        int digit;
        if (u >= '0' && u <= '9')
            digit = u - '0';
        else if (u >= 'a' && u <= 'f')
            digit = u - 'a' + 10;
        else if (u >= 'A' && u <= 'F')
            digit = u - 'A' + 10;
        else
            return std::nullopt;
        value = (value << 4) | quint32(digit);
    }
    return value;
}

} // namespace pagora::records
