/*
 * Swaps digits between the Persian and Latin ranges in a copy of the text, one UTF-16 unit for
 * one, so length and positions stay the same.
 */
#include "core/PersianDigits.h"

namespace pagora::core {

namespace {
constexpr char16_t kPersianZero = u'\u06F0';
constexpr char16_t kPersianNine = u'\u06F9';
} // namespace

QString georgianNumber(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        // Both digit ranges are contiguous, so the distance from zero carries over: U+06F5 lies 5
        // above U+06F0 and becomes '5'.
        if (u >= kPersianZero && u <= kPersianNine)
            c = QChar(u'0' + (u - kPersianZero));
    }
    return out;
}

QString georgianNumeric(const QVariant &value)
{
    return value.isValid() ? georgianNumber(value.toString()) : QString();
}

QString replaceFarsiNumber(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            c = QChar(kPersianZero + (u - u'0'));
    }
    return out;
}

QString PersianNumeric(const QVariant &value)
{
    // A variant can be valid and still null, so both are tested.
    if (!value.isValid() || value.isNull())
        return QString();
    return replaceFarsiNumber(value.toString());
}

} // namespace pagora::core
