#pragma once

#include "core/JalaliDate.h"

#include <QDateTime>
#include <QString>
#include <QTime>

namespace pagora::core {

// Date and time texts for a Persian reader, in Persian digits.
class PgJalali
{
public:
    // "HH:mm" with both parts padded to two digits: 7:03 → "۰۷:۰۳".
    static QString gettime(const QTime &time);
    static QString gettime(const QDateTime &dateTime);
    // "year/month/day" of the Jalali date as given, unpadded: 1402-2-5 → "۱۴۰۲/۲/۵".
    static QString toJalaliSlash(const JalaliDate &date);
    // Converts a Gregorian date first (2023-04-25 → "۱۴۰۲/۲/۵"); an invalid date gives "".
    static QString gregorianToJalaliSlash(const QDate &date);
};

} // namespace pagora::core
