/*
 * Checks conversion between Gregorian and Jalali dates and the Persian-digit strings made from
 * them. Fixed pairs are tested in both directions, then a walk through forty years checks that
 * conversion and month lengths agree on each day. Leap years decide whether month 12 has 29 or 30
 * days, which is why the rows cluster around the turn of the year. The string tests build on the
 * same conversion, so a failure there together with failing pairs points to the date arithmetic.
 */
#include "core/JalaliDate.h"
#include "core/PgJalali.h"

#include <QTest>

using namespace pagora::core;

namespace {
// Moves the digits 0 to 9 to the same offset from U+06F0, so '2' becomes U+06F2. The ':' and '/'
// separators stay as they are.
QString fa(const char *latin)
{
    QString s = QString::fromUtf8(latin);
    for (QChar &c : s) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = QChar(0x06F0 + (c.unicode() - u'0'));
    }
    return s;
}
} // namespace

class TestJalali : public QObject
{
    Q_OBJECT

private slots:
    void conversion_data()
    {
        QTest::addColumn<QDate>("gregorian");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        // Month 1 has 31 days, so from 21 March 2023 (1402/1/1) month 2 starts on 21 April, and 25
        // April is its fifth day.
        QTest::newRow("5 Ordibehesht 1402") << QDate(2023, 4, 25) << 1402 << 2 << 5;
        QTest::newRow("Nowruz 1402") << QDate(2023, 3, 21) << 1402 << 1 << 1;
        QTest::newRow("last day of 1402") << QDate(2024, 3, 19) << 1402 << 12 << 29;
        QTest::newRow("Nowruz 1403") << QDate(2024, 3, 20) << 1403 << 1 << 1;
        // 1403 is a leap year, so the day that would be Nowruz after a 29-day month is still
        // 12/30, and the new year starts one day later.
        QTest::newRow("leap day 1403") << QDate(2025, 3, 20) << 1403 << 12 << 30;
        QTest::newRow("Nowruz 1404") << QDate(2025, 3, 21) << 1404 << 1 << 1;
        // The first six months have 31 days each, 186 in all, so day 186 counted from 21 March is
        // 22 September.
        QTest::newRow("end of first half") << QDate(2023, 9, 22) << 1402 << 6 << 31;
        QTest::newRow("start of Mehr") << QDate(2023, 9, 23) << 1402 << 7 << 1;
        QTest::newRow("2000-01-01") << QDate(2000, 1, 1) << 1378 << 10 << 11;
        QTest::newRow("1979-02-11") << QDate(1979, 2, 11) << 1357 << 11 << 22;
    }
    void conversion()
    {
        QFETCH(QDate, gregorian);
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        const JalaliDate expected{year, month, day};
        QCOMPARE(JalaliDate::fromGregorian(gregorian), expected);
        QCOMPARE(expected.toGregorian(), gregorian);
    }

    void roundTripOverYears()
    {
        // Every day for forty years converts there and back, and days follow one another.
        QDate d(1990, 1, 1);
        // The walk needs a predecessor for its first day, so it starts from the converted day
        // before.
        JalaliDate previous = JalaliDate::fromGregorian(d.addDays(-1));
        for (; d < QDate(2030, 1, 1); d = d.addDays(1)) {
            const JalaliDate j = JalaliDate::fromGregorian(d);
            QVERIFY2(j.isValid(), qPrintable(d.toString(Qt::ISODate)));
            QCOMPARE(j.toGregorian(), d);
            const bool nextDay = j.day == previous.day + 1 && j.month == previous.month;
            // A month may only change after its full length, so skipping the last day of a month
            // would fail here.
            const bool nextMonth = j.day == 1 && j.month == previous.month + 1
                && previous.day == JalaliDate::monthLength(previous.year, previous.month);
            // At the turn of the year the month falls from 12 to 1, which neither case above
            // accepts.
            const bool nextYear = j.day == 1 && j.month == 1 && j.year == previous.year + 1;
            QVERIFY2(nextDay || nextMonth || nextYear, qPrintable(d.toString(Qt::ISODate)));
            previous = j;
        }
    }

    void leapYears_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<bool>("leap");
        QTest::newRow("1399") << 1399 << true;
        QTest::newRow("1402") << 1402 << false;
        QTest::newRow("1403") << 1403 << true;
        QTest::newRow("1404") << 1404 << false;
    }
    void leapYears()
    {
        QFETCH(int, year);
        QFETCH(bool, leap);
        QCOMPARE(JalaliDate::isLeapYear(year), leap);
        // The leap flag and the length of month 12 must agree, since both describe the same extra
        // day.
        QCOMPARE(JalaliDate::monthLength(year, 12), leap ? 30 : 29);
    }

    void invalidInput()
    {
        QVERIFY(!JalaliDate::fromGregorian(QDate()).isValid());
        // Month 13 does not wrap into the next year; the conversion returns an invalid QDate
        // instead.
        QVERIFY(!JalaliDate({1402, 13, 1}).toGregorian().isValid());
        // 1402 is not a leap year, so its month 12 ends at 29 and day 30 is refused.
        QVERIFY(!JalaliDate({1402, 12, 30}).isValid());
        QCOMPARE(PgJalali::gregorianToJalaliSlash(QDate()), QString());
    }

    void gettime_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("expected");
        QTest::newRow("7:03") << QTime(7, 3) << fa("07:03");
        // Seconds are cut, so 23:59:59 stays 23:59 and does not roll over to midnight.
        QTest::newRow("23:59") << QTime(23, 59, 59) << fa("23:59");
        QTest::newRow("midnight") << QTime(0, 0) << fa("00:00");
    }
    void gettime()
    {
        QFETCH(QTime, time);
        QFETCH(QString, expected);
        QCOMPARE(PgJalali::gettime(time), expected);
        // The QDateTime overload must give the same text as the bare time; the date has no part in
        // it.
        QCOMPARE(PgJalali::gettime(QDateTime(QDate(2024, 1, 1), time)), expected);
    }

    void toJalaliSlash_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("expected");
        // Month and day are written without a leading zero, unlike hours and minutes in gettime.
        QTest::newRow("1402/2/5 unpadded") << 1402 << 2 << 5 << fa("1402/2/5");
        QTest::newRow("1403/12/30") << 1403 << 12 << 30 << fa("1403/12/30");
    }
    void toJalaliSlash()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QString, expected);
        QCOMPARE(PgJalali::toJalaliSlash(JalaliDate{year, month, day}), expected);
    }

    void gregorianToJalaliSlash()
    {
        QCOMPARE(PgJalali::gregorianToJalaliSlash(QDate(2023, 4, 25)), fa("1402/2/5"));
    }
};

QTEST_APPLESS_MAIN(TestJalali)
#include "tst_jalali.moc"
