/*
 * Checks the lookup of translated texts and the formatting of numbers, money, dates and times. One
 * small table is loaded into the shared Translate instance before the first test, and the later
 * tests all read from it, so none of them may replace it.
 */
#include "shell/Translate.h"

#include <QTest>

using pagora::shell::Translate;

class TranslateTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QByteArray table = R"({"Login": "ورود", "0": "۰", "1": "۱", "2": "۲", "3": "۳",
            "4": "۴", "5": "۵", "6": "۶", "7": "۷", "8": "۸", "9": "۹",
            "ContactUsText4": ["یک", "دو"]})";
        QVERIFY(Translate::instance()->loadFromJson(table, "fa"));
    }

    // A missing key can be told apart only through trans, which returns no value; translate gives
    // an empty string. An entry may also be a list.
    void translateKnownAndMissing()
    {
        auto *t = Translate::instance();
        QCOMPARE(t->translate("Login").toString(), QString("ورود"));
        QCOMPARE(t->translate("Nope").toString(), QString());
        QVERIFY(!t->trans("Nope").has_value());
        QCOMPARE(t->translate("ContactUsText4").toStringList(), QStringList({"یک", "دو"}));
    }

    // The input is cut off in the middle of an array. Loading must fail before the table in use is
    // touched.
    void brokenTableKeepsOldOne()
    {
        auto *t = Translate::instance();
        QVERIFY(!t->loadFromJson("[1, 2", "fa"));
        QCOMPARE(t->text("Login"), QString("ورود"));
    }

    // Two decimals are kept and the rest is cut, so 12.345 gives 12.34. The minus sign is stored
    // after the digits, and a whole number gets no decimal point.
    void transNumber_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cut-not-rounded") << "12.345" << "۱۲.۳۴";
        QTest::newRow("negative") << "-5" << "۵-";
        QTest::newRow("integer") << "120" << "۱۲۰";
    }

    void transNumber()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(Translate::instance()->transNumber(input), expected);
    }

    // formatmoney and formatAmount group alike but differ in their digits. The date isn't padded
    // (2/5), while the time is (7:3 becomes 07:03).
    void formattingHelpers()
    {
        auto *t = Translate::instance();
        QCOMPARE(t->formatmoney("1234567"), QString("۱,۲۳۴,۵۶۷"));
        QCOMPARE(t->formatAmount("1234567"), QString("1,234,567"));
        QCOMPARE(t->toJalaliSlash(1402, 2, 5), QString("۱۴۰۲/۲/۵"));
        QCOMPARE(t->gettime(QDateTime(QDate(2024, 1, 1), QTime(7, 3))), QString("۰۷:۰۳"));
    }
};

QTEST_GUILESS_MAIN(TranslateTest)
#include "tst_translate.moc"
