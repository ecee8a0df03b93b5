/*
 * Turns typed text into the prefixed number by way of an integer, after checking that it holds
 * digits alone.
 */
#include "core/validation/PhoneNumber.h"

#include "core/PersianDigits.h"

namespace pagora::core {

namespace {

const QString kCountryPrefix = QStringLiteral("98");
// Longer texts cannot be mobile numbers and would overflow the conversion.
constexpr int kMaxDigits = 18;

} // namespace

std::optional<QString> normalisePhone(const QString &typed)
{
    const QString latin = georgianNumber(typed).trimmed();
    if (latin.isEmpty() || latin.size() > kMaxDigits)
        return std::nullopt;
    for (const QChar c : latin) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    // Going through an integer is what drops the leading zeros: "0912" becomes 912 and then
    // "98912". Eighteen digits fit into 64 bits.
    const qulonglong number = latin.toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    return kCountryPrefix + QString::number(number);
}

QString normalisePhoneOrPrefix(const QString &typed)
{
    return normalisePhone(typed).value_or(kCountryPrefix);
}

} // namespace pagora::core
