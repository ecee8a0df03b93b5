#pragma once

#include <QDate>

namespace pagora::core {

// A date of the Persian (Solar Hijri) calendar. Valid for the years -61 .. 3177,
// which covers every date the store can send.
struct JalaliDate
{
    int year = 0;
    int month = 0; // 1 = Farvardin … 12 = Esfand
    int day = 0;

    bool isValid() const;
    // Converts a Gregorian date; an invalid or out-of-range date gives an invalid JalaliDate.
    static JalaliDate fromGregorian(const QDate &date);
    // The Gregorian date of this day; an invalid JalaliDate gives an invalid QDate.
    QDate toGregorian() const;

    static bool isLeapYear(int year);
    static int monthLength(int year, int month);

    friend bool operator==(const JalaliDate &, const JalaliDate &) = default;
};

} // namespace pagora::core
