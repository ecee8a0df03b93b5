#include "core/validation/PhoneNumber.h"

#include "core/PersianDigits.h"

#include <QRegularExpression>

namespace pagora::core {

namespace {

const QString kCountryPrefix = QStringLiteral("98");
// Longer texts cannot be mobile numbers and would overflow the conversion.
constexpr int kMaxDigits = 18;
// "98" and the ten digits of a mobile number without its leading zero.
constexpr int kInternationalLength = 12;

// Arabic-Indic digits (U+0660..U+0669) come from Arabic keyboard layouts; they mean the same.
QString latinDigits(const QString &text)
{
    QString latin = georgianNumber(text);
    for (QChar &c : latin)
        if (c.unicode() >= 0x0660 && c.unicode() <= 0x0669)
            c = QChar(u'0' + (c.unicode() - 0x0660));
    return latin;
}

} // namespace

const QRegularExpression &phoneTextPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*\\+?[\\s0-9\\x{06F0}-\\x{06F9}\\x{0660}-\\x{0669}]*$"));
    return pattern;
}

bool isPhoneText(const QString &typed)
{
    return phoneTextPattern().match(typed).hasMatch();
}

std::optional<QString> normalisePhone(const QString &typed)
{
    if (!isPhoneText(typed))
        return std::nullopt;
    QString digits;
    bool plus = false;
    for (const QChar c : latinDigits(typed)) {
        if (c == QLatin1Char('+'))
            plus = true;
        else if (!c.isSpace())
            digits.append(c);
    }
    if (digits.isEmpty() || digits.size() > kMaxDigits)
        return std::nullopt;
    bool ok = false;
    const qulonglong number = digits.toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    const QString plain = QString::number(number);
    // "+98…": the international form already; after a "+" any other country is not ours.
    if (plus)
        return plain.startsWith(kCountryPrefix) ? std::optional<QString>(plain) : std::nullopt;
    // "98912…" and "0098912…" carry the country code; "0912…" and "912…" do not.
    if (plain.size() == kInternationalLength && plain.startsWith(kCountryPrefix))
        return plain;
    return kCountryPrefix + plain;
}

QString localPhoneForm(const QString &international)
{
    if (international.size() == kInternationalLength && international.startsWith(kCountryPrefix)
        && isPhoneText(international))
        return QStringLiteral("0") + international.mid(kCountryPrefix.size());
    return international;
}

QString normalisePhoneOrPrefix(const QString &typed)
{
    return normalisePhone(typed).value_or(kCountryPrefix);
}

} // namespace pagora::core
