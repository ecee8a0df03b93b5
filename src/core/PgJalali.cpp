/*
 * Formats times and Jalali dates with Latin digits first and turns the finished text into Persian
 * digits as the last step.
 */
#include "core/PgJalali.h"

#include "core/PersianDigits.h"

namespace pagora::core {

QString PgJalali::gettime(const QTime &time)
{
    // An invalid QTime reports -1 for its hour and minute, which must not reach the text.
    if (!time.isValid())
        return QString();
    const QString text = QStringLiteral("%1:%2")
                             .arg(time.hour(), 2, 10, QLatin1Char('0'))
                             .arg(time.minute(), 2, 10, QLatin1Char('0'));
    return replaceFarsiNumber(text);
}

QString PgJalali::gettime(const QDateTime &dateTime)
{
    return gettime(dateTime.time());
}

QString PgJalali::toJalaliSlash(const JalaliDate &date)
{
    return replaceFarsiNumber(QStringLiteral("%1/%2/%3").arg(date.year).arg(date.month).arg(date.day));
}

QString PgJalali::gregorianToJalaliSlash(const QDate &date)
{
    const JalaliDate jalali = JalaliDate::fromGregorian(date);
    // toJalaliSlash formats whatever fields it is given, so validity has to be tested before the
    // call.
    return jalali.isValid() ? toJalaliSlash(jalali) : QString();
}

} // namespace pagora::core
