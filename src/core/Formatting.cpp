/*
 * Turns numbers and message lists into text for the reader. formatToman() builds on formatMoney(),
 * and that on formatmoney(), which groups first and swaps digits last. formatAmount() groups
 * purely by position, while transNumber() cuts decimals and then translates one character at a
 * time.
 */
#include "core/Formatting.h"

#include "core/PersianDigits.h"

#include <QRegularExpression>

namespace pagora::core {

QString formatmoney(const QString &text)
{
    // Matches the empty spot before each three digits counted from the run's end; \B keeps it off
    // the start, so "123456" gives "123,456" without a leading comma. Here \d knows only Latin
    // digits, so grouping must come before replaceFarsiNumber().
    static const QRegularExpression groups(QStringLiteral("\\B(?=(\\d{3})+(?!\\d))"));
    QString grouped = text;
    grouped.replace(groups, QStringLiteral(","));
    return replaceFarsiNumber(grouped);
}

QString formatMoney(const QVariant &value)
{
    return formatmoney(value.toString());
}

QString formatToman(const QVariant &value)
{
    return formatMoney(value) + kTomanSuffix;
}

QString formatAmount(const QString &text)
{
    const QString source = text.trimmed();
    QString out;
    out.reserve(source.size() + source.size() / 3);
    const qsizetype n = source.size();
    for (qsizetype i = 0; i < n; ++i) {
        // n - i characters remain: for "12345" the comma falls at i = 2, giving "12,345".
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += source.at(i);
    }
    return out.trimmed();
}

QString errorText(const QStringList &messages)
{
    QString out;
    for (const QString &m : messages)
        out += m + QLatin1Char(' ');
    return out;
}

namespace {

// Keeps the integer part and at most two characters of the first fraction.
QString cutDecimals(const QString &text)
{
    // Only the first two parts count, so "1.2.3" gives "1.2".
    const QStringList parts = text.split(QLatin1Char('.'));
    QString result = parts.first();
    // "12." has an empty fraction: nothing to keep, and no dangling point.
    if (parts.size() > 1 && !parts.at(1).isEmpty())
        result += QLatin1Char('.') + parts.at(1).left(2);
    return result;
}

bool readsAsNaN(const QString &text)
{
    QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    return t == QLatin1String("NaN");
}

QHash<QString, QString> persianDigitTable()
{
    QHash<QString, QString> table;
    // The Persian digits are consecutive from U+06F0, so 7 maps to U+06F7.
    for (int d = 0; d <= 9; ++d)
        table.insert(QString::number(d), QString(QChar(0x06F0 + d)));
    return table;
}

} // namespace

QString transNumber(const QString &text, const QHash<QString, QString> &table)
{
    const QString cut = cutDecimals(text);
    if (readsAsNaN(cut))
        return QStringLiteral("Nan");
    const bool negative = cut.startsWith(QLatin1Char('-'));
    QString out;
    out.reserve(cut.size() + 1);
    for (const QChar c : cut) {
        if (c == QLatin1Char('.')) {
            out += c;
        } else if (c == QLatin1Char('-')) {
            continue;
        } else {
            const auto it = table.constFind(QString(c));
            out += it != table.constEnd() ? it.value() : QString(c);
        }
    }
    // The loop dropped the sign, so "-12.345", cut to "-12.34", ends as "۱۲.۳۴-" with the Persian
    // table.
    if (negative)
        out += QLatin1Char('-');
    return out;
}

QString transNumber(const QString &text)
{
    static const QHash<QString, QString> fa = persianDigitTable();
    return transNumber(text, fa);
}

} // namespace pagora::core
