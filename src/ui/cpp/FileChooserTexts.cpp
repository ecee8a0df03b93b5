/*
 * Turns file sizes, dates, name filters and folders into the text a Persian file chooser shows.
 * The functions are static and keep no state between calls. Sizes go through oneDecimal for
 * rounding and Persian digits, and filterText takes its patterns from filterPatterns, so the
 * patterns shown are the ones that function returns.
 */
#include "ui/cpp/FileChooserTexts.h"

#include "core/PersianDigits.h"
#include "core/PgJalali.h"

#include <QDir>

namespace pagora::ui {

namespace {

// Opens and closes a left-to-right isolate: the patterns keep their order and their brackets
// inside a right-to-left line without pulling the name into their run.
constexpr QChar kLeftToRightIsolate(0x2066);
constexpr QChar kPopIsolate(0x2069);
// The Persian decimal separator.
constexpr QChar kDecimalSeparator(0x066B);

QString oneDecimal(double value)
{
    QString text = QString::number(value, 'f', 1);
    // Has to run before the digits and separator are replaced, as it looks for an ASCII ".0": 3.04
    // becomes "3.0", then "3".
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    return core::replaceFarsiNumber(text.replace(QLatin1Char('.'), kDecimalSeparator));
}

} // namespace

FileChooserTexts::FileChooserTexts(QObject *parent)
    : QObject(parent)
{
}

QString FileChooserTexts::sizeText(double bytes)
{
    static const QString units[] = {QStringLiteral("کیلوبایت"), QStringLiteral("مگابایت"), QStringLiteral("گیگابایت")};
    if (bytes < 1024)
        return core::replaceFarsiNumber(QString::number(qMax<qint64>(0, qint64(bytes)))) + QStringLiteral(" بایت");
    double value = bytes / 1024;
    // Index into units; the loop stops at 2, the last entry, so 2048 GiB stays in gigabytes.
    int unit = 0;
    // Rounded to one decimal, 1023.96 KiB would read "1024 KiB": it goes up a unit first.
    while (value >= 1023.95 && unit < 2) {
        value /= 1024;
        ++unit;
    }
    return oneDecimal(value) + QLatin1Char(' ') + units[unit];
}

QString FileChooserTexts::dateText(const QDateTime &modified)
{
    if (!modified.isValid())
        return QString();
    // Date and time are both read from the local value, so a UTC time near midnight gets the
    // matching local day.
    const QDateTime local = modified.toLocalTime();
    return core::PgJalali::gregorianToJalaliSlash(local.date()) + QLatin1Char(' ') + core::PgJalali::gettime(local.time());
}

QStringList FileChooserTexts::filterPatterns(const QString &filter)
{
    // The last brackets count, so a name may hold its own: "Scans (old) (*.png)" gives only
    // "*.png".
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open)
        return {QStringLiteral("*")};
    const QStringList patterns = filter.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return patterns.isEmpty() ? QStringList{QStringLiteral("*")} : patterns;
}

QString FileChooserTexts::filterText(const QString &filter)
{
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    // Without an opening bracket only the name is shown, though filterPatterns then yields "*".
    if (open < 0)
        return filter.trimmed();
    return filter.left(open).trimmed() + QLatin1Char(' ') + kLeftToRightIsolate + QLatin1Char('(')
           + filterPatterns(filter).join(QLatin1Char(' ')) + QLatin1Char(')') + kPopIsolate;
}

QUrl FileChooserTexts::startFolder()
{
    return QUrl::fromLocalFile(QDir::homePath());
}

QString FileChooserTexts::folderText(const QUrl &folder)
{
    return folder.isLocalFile() ? QDir::toNativeSeparators(folder.toLocalFile()) : folder.toString();
}

} // namespace pagora::ui
