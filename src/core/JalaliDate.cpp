#include "core/JalaliDate.h"

#include <array>
#include <optional>

namespace pagora::core {

namespace {

// Years at which the 33-year leap pattern shifts (Borkowski's arithmetic form of the
// astronomical calendar). Between two breaks the pattern is regular.
constexpr std::array<int, 20> kBreaks = {-61,  9,    38,   199,  426,  686,  756,
                                         818,  1111, 1181, 1210, 1635, 2060, 2097,
                                         2192, 2262, 2324, 2394, 2456, 3178};

// Truncating division and remainder, as the published form of the algorithm uses them.
constexpr int tdiv(int a, int b) { return a / b; }
constexpr int tmod(int a, int b) { return a % b; }

struct YearInfo
{
    int leapOffset; // 0 when the year is leap (its Esfand has 30 days)
    int gregorianYear;
    int marchDay; // day of March on which Farvardin 1 falls
};

std::optional<YearInfo> yearInfo(int jy)
{
    if (jy < kBreaks.front() || jy >= kBreaks.back())
        return std::nullopt;
    const int gy = jy + 621;
    int leapJ = -14;
    int jp = kBreaks.front();
    int jump = 0;
    for (std::size_t i = 1; i < kBreaks.size(); ++i) {
        const int jm = kBreaks[i];
        jump = jm - jp;
        if (jy < jm)
            break;
        leapJ += tdiv(jump, 33) * 8 + tdiv(tmod(jump, 33), 4);
        jp = jm;
    }
    int n = jy - jp;
    leapJ += tdiv(n, 33) * 8 + tdiv(tmod(n, 33) + 3, 4);
    if (tmod(jump, 33) == 4 && jump - n == 4)
        leapJ += 1;
    const int leapG = tdiv(gy, 4) - tdiv((tdiv(gy, 100) + 1) * 3, 4) - 150;
    const int march = 20 + leapJ - leapG;
    if (jump - n < 6)
        n = n - jump + tdiv(jump + 4, 33) * 33;
    int leap = tmod(tmod(n + 1, 33) - 1, 4);
    if (leap == -1)
        leap = 4;
    return YearInfo{leap, gy, march};
}

qint64 firstDayJulian(const YearInfo &info)
{
    return QDate(info.gregorianYear, 3, info.marchDay).toJulianDay();
}

} // namespace

bool JalaliDate::isLeapYear(int year)
{
    const auto info = yearInfo(year);
    return info && info->leapOffset == 0;
}

int JalaliDate::monthLength(int year, int month)
{
    if (month < 1 || month > 12 || !yearInfo(year))
        return 0;
    if (month <= 6)
        return 31;
    if (month <= 11)
        return 30;
    return isLeapYear(year) ? 30 : 29;
}

bool JalaliDate::isValid() const
{
    return day >= 1 && day <= monthLength(year, month);
}

JalaliDate JalaliDate::fromGregorian(const QDate &date)
{
    if (!date.isValid())
        return {};
    int jy = date.year() - 621;
    auto info = yearInfo(jy);
    if (!info)
        return {};
    qint64 k = date.toJulianDay() - firstDayJulian(*info);
    if (k < 0) {
        // Before Farvardin 1: the date belongs to the end of the previous year.
        --jy;
        info = yearInfo(jy);
        if (!info)
            return {};
        k = date.toJulianDay() - firstDayJulian(*info);
    }
    const int dayOfYear = int(k); // 0-based
    if (dayOfYear < 186)
        return {jy, 1 + dayOfYear / 31, 1 + dayOfYear % 31};
    const int rest = dayOfYear - 186;
    return {jy, 7 + rest / 30, 1 + rest % 30};
}

QDate JalaliDate::toGregorian() const
{
    if (!isValid())
        return {};
    const auto info = yearInfo(year);
    const int dayOfYear = month <= 7 ? (month - 1) * 31 : 186 + (month - 7) * 30;
    return QDate::fromJulianDay(firstDayJulian(*info) + dayOfYear + day - 1);
}

} // namespace pagora::core
