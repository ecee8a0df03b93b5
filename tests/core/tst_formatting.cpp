/*
 * Checks the text helpers that turn numbers and messages into display strings: digit conversion,
 * thousands grouping, decimal cutting and joining of error texts. Most expectations are built with
 * fa(), which turns Latin digits into Persian ones, so a plain Latin literal in the expected
 * column means the helper leaves digits alone or has none to convert. Table-driven slots take
 * their rows from the matching `_data` slot, and no state passes between them.
 */
#include "core/Formatting.h"
#include "core/PersianDigits.h"

#include <QTest>

using namespace pagora::core;

namespace {
// Builds Persian-digit text from Latin digits, so the expectations stay readable.
QString fa(const char *latin)
{
    QString s = QString::fromUtf8(latin);
    // Only 0 to 9 are moved, each to the same offset from U+06F0, so '5' becomes U+06F5. Commas,
    // points, minus signs and letters pass through unchanged.
    for (QChar &c : s) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = QChar(0x06F0 + (c.unicode() - u'0'));
    }
    return s;
}
} // namespace

class TestFormatting : public QObject
{
    Q_OBJECT

private slots:
    void persianDigits_data()
    {
        QTest::addColumn<QString>("latin");
        QTest::addColumn<QString>("persian");
        QTest::newRow("all digits") << "0123456789" << fa("0123456789");
        QTest::newRow("mixed text") << "page 12 of 300" << fa("page 12 of 300");
        QTest::newRow("empty") << "" << "";
    }
    void persianDigits()
    {
        QFETCH(QString, latin);
        QFETCH(QString, persian);
        QCOMPARE(replaceFarsiNumber(latin), persian);
        // The same row also runs backwards, so the two conversions must undo each other,
        // surrounding text included.
        QCOMPARE(georgianNumber(persian), latin);
    }

    void numericOfValues()
    {
        // An invalid QVariant gives empty text, not a zero. QCOMPARE treats a null and an empty
        // QString as equal, so either would pass.
        QCOMPARE(PersianNumeric(QVariant()), QString());
        QCOMPARE(PersianNumeric(QVariant(42)), fa("42"));
        QCOMPARE(georgianNumeric(QVariant(fa("1402"))), QStringLiteral("1402"));
        QCOMPARE(georgianNumeric(QVariant()), QString());
    }

    void formatmoney_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1234567") << "1234567" << fa("1,234,567");
        QTest::newRow("999") << "999" << fa("999");
        QTest::newRow("1000") << "1000" << fa("1,000");
        // The minus is no digit and does not count towards a group, so -1234 is grouped as 1,234
        // behind its sign.
        QTest::newRow("negative") << "-1234" << fa("-1,234");
        // Each run of digits is grouped from its own right end; the text between the runs is kept.
        QTest::newRow("two runs") << "1234 / 56789" << fa("1,234 / 56,789");
        QTest::newRow("empty") << "" << "";
    }
    void formatmoney()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // The slot has the same name as the function and hides it inside the class, so the call
        // needs the full namespace.
        QCOMPARE(pagora::core::formatmoney(text), expected);
    }

    void formatMoneyOfValuesAndToman()
    {
        QCOMPARE(formatMoney(QVariant(1234567)), fa("1,234,567"));
        QCOMPARE(formatToman(QVariant(999)), fa("999") + QStringLiteral(" تومان"));
        QCOMPARE(formatToman(QVariant(150000)), fa("150,000") + QStringLiteral(" تومان"));
    }

    void formatAmount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Unlike formatmoney, this one keeps Latin digits in its result.
        QTest::newRow("1234567") << "1234567" << "1,234,567";
        QTest::newRow("123456") << "123456" << "123,456";
        QTest::newRow("999") << "999" << "999";
        QTest::newRow("blanks trimmed") << " 1234 " << "1,234";
        QTest::newRow("empty") << "" << "";
    }
    void formatAmount()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(pagora::core::formatAmount(text), expected);
    }

    void transNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("12.345 cut to two decimals") << "12.345" << fa("12.34");
        // Rounding would give 12.35, so this row tells cutting from rounding.
        QTest::newRow("12.349 cut, not rounded") << "12.349" << fa("12.34");
        QTest::newRow("one decimal") << "3.5" << fa("3.5");
        // The sign moves behind the number: -5 is written as 5 followed by the minus.
        QTest::newRow("-5 sign at the end") << "-5" << fa("5-");
        QTest::newRow("-0.75") << "-0.75" << fa("0.75-");
        QTest::newRow("integer") << "2024" << fa("2024");
        QTest::newRow("second point ignored") << "1.2.3" << fa("1.2");
        // A point with no decimals after it is dropped together with the empty fraction.
        QTest::newRow("trailing point") << "12." << fa("12");
        QTest::newRow("NaN") << "NaN" << "Nan";
    }
    void transNumber()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(pagora::core::transNumber(text), expected);
    }

    void errorText_data()
    {
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("expected");
        // A blank follows each message, the last one too, so callers get a trailing space.
        QTest::newRow("two") << QStringList{"one", "two"} << "one two ";
        QTest::newRow("one") << QStringList{"only"} << "only ";
        QTest::newRow("none") << QStringList{} << "";
    }
    void errorText()
    {
        QFETCH(QStringList, messages);
        QFETCH(QString, expected);
        QCOMPARE(pagora::core::errorText(messages), expected);
    }

    void transNumberUsesTheTable()
    {
        const QHash<QString, QString> table{{"1", "one"}, {"2", "two"}};
        // Characters the table lacks are kept rather than written as a placeholder.
        QCOMPARE(pagora::core::transNumber("12.3", table), QStringLiteral("onetwo.3"));
        // The sign still moves to the end when a table is used, while the digits keep their order:
        // 2 gives two, then 1 gives one.
        QCOMPARE(pagora::core::transNumber("-21", table), QStringLiteral("twoone-"));
    }
};

QTEST_APPLESS_MAIN(TestFormatting)
#include "tst_formatting.moc"
