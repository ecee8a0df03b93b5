/*
 * Pins the text rules for phone numbers, login, registration and reset input, and one-time codes,
 * as tables of input and expected result. Phone texts in Persian, Arabic-Indic or Latin digits are
 * brought to one stored form, Latin digits led by 98. The login and reset tests pass their typed
 * text through that step before the validators see it, so number parsing and length rules are
 * checked together there. Validators answer with a map from field key to message, where an absent
 * key means the field passed. The tests share no state and can run in any order.
 */
#include "core/validation/AuthServices.h"
#include "core/validation/OtpText.h"
#include "core/validation/PhoneNumber.h"

#include <QTest>

using pagora::core::AuthServices;
using pagora::core::OtpText;

// Qt Test runs each private slot as a test, except that a slot ending in _data only fills the
// table for the slot it is named after, which then runs once per row. QFETCH finds values by
// column name and type, so a renamed column must change in both slots, and the values of a row
// must follow the order of the addColumn calls.
class TestValidation : public QObject
{
    Q_OBJECT

private slots:
    // Rows with an expected number cover the spellings that must meet in one stored form; rows
    // without one must be refused whole, not cleaned up into a shorter number.
    void normalisePhone_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected"); // empty: no number

        QTest::newRow("persian digits") << QStringLiteral("۰۹۱۲۳۴۵۶۷۸۹") << QStringLiteral("989123456789");
        QTest::newRow("latin digits") << QStringLiteral("09123456789") << QStringLiteral("989123456789");
        QTest::newRow("mixed digits") << QStringLiteral("۰۹12۳۴5678۹") << QStringLiteral("989123456789");
        QTest::newRow("no leading zero") << QStringLiteral("9123456789") << QStringLiteral("989123456789");
        // All leading zeros go before the prefix is added: 0009123 becomes 9123, then 989123.
        QTest::newRow("many zeros") << QStringLiteral("0009123") << QStringLiteral("989123");
        // A lone zero is kept as a digit, so the result is 98 followed by 0 rather than the bare
        // prefix.
        QTest::newRow("only zero") << QStringLiteral("0") << QStringLiteral("980");
        QTest::newRow("outer blanks") << QStringLiteral(" 09123456789 ") << QStringLiteral("989123456789");
        QTest::newRow("letters") << QStringLiteral("0912abc4567") << QString();
        QTest::newRow("persian letters") << QStringLiteral("۰۹۱۲سلام") << QString();
        QTest::newRow("inner blanks") << QStringLiteral("0912 345 6789") << QStringLiteral("989123456789");
        QTest::newRow("sign") << QStringLiteral("-09123456789") << QString();
        QTest::newRow("plus country") << QStringLiteral("+989123456789") << QStringLiteral("989123456789");
        QTest::newRow("plus persian, blanks") << QStringLiteral("+۹۸ ۹۱۲ ۳۴۵ ۶۷۸۹") << QStringLiteral("989123456789");
        // A number already led by 98 must not gain a second prefix, so normalising a stored number
        // again leaves it unchanged.
        QTest::newRow("country") << QStringLiteral("989123456789") << QStringLiteral("989123456789");
        // Here the zeros are dropped first and the 98 behind them is then taken as the country
        // code.
        QTest::newRow("double zero country") << QStringLiteral("00989123456789") << QStringLiteral("989123456789");
        // Arabic-Indic digits have other code points than the Persian ones, even where they look
        // alike, so they need a row of their own.
        QTest::newRow("arabic-indic digits") << QStringLiteral("٠٩١٢٣٤٥٦٧٨٩") << QStringLiteral("989123456789");
        QTest::newRow("plus other country") << QStringLiteral("+449123456789") << QString();
        QTest::newRow("inner plus") << QStringLiteral("0912+3456789") << QString();
        QTest::newRow("two plus") << QStringLiteral("++989123456789") << QString();
        QTest::newRow("word") << QStringLiteral("secret1") << QString();
        QTest::newRow("empty") << QString() << QString();
        // 22 digits are refused, while the longest input accepted in this table has 14; the exact
        // limit between them is not pinned here.
        QTest::newRow("too long") << QStringLiteral("1234567890123456789012") << QString();
    }

    // Only a full international number is turned back: 989123456789 loses 98 and gains 0. Anything
    // else comes back as it was, including 98abcdefghij, which has the right length and prefix but
    // no digits after it.
    void localPhoneForm_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("international") << QStringLiteral("989123456789") << QStringLiteral("09123456789");
        QTest::newRow("already local") << QStringLiteral("09123456789") << QStringLiteral("09123456789");
        QTest::newRow("short") << QStringLiteral("98912") << QStringLiteral("98912");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("letters") << QStringLiteral("98abcdefghij") << QStringLiteral("98abcdefghij");
    }

    void localPhoneForm()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(pagora::core::localPhoneForm(stored), shown);
    }

    // This check is looser than normalising: it accepts unfinished input such as an empty text or
    // a plus alone, so a number can be entered character by character. A plus counts only at the
    // start.
    void phoneText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("digits") << QStringLiteral("0912") << true;
        QTest::newRow("persian") << QStringLiteral("۰۹۱۲") << true;
        QTest::newRow("leading plus") << QStringLiteral("+98") << true;
        QTest::newRow("plus alone") << QStringLiteral("+") << true;
        QTest::newRow("blanks") << QStringLiteral("0912 34") << true;
        QTest::newRow("letter") << QStringLiteral("s") << false;
        QTest::newRow("word with digit") << QStringLiteral("secret1") << false;
        QTest::newRow("inner plus") << QStringLiteral("09+") << false;
        QTest::newRow("dash") << QStringLiteral("0912-") << false;
    }

    void phoneText()
    {
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        QCOMPARE(pagora::core::isPhoneText(typed), taken);
    }

    // Checks both entry points on the same input: normalisePhone reports a refusal as an empty
    // optional, while normalisePhoneOrPrefix falls back to the bare 98.
    void normalisePhone()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        const auto result = pagora::core::normalisePhone(typed);
        if (expected.isEmpty()) {
            QVERIFY(!result.has_value());
            QCOMPARE(pagora::core::normalisePhoneOrPrefix(typed), QStringLiteral("98"));
        } else {
            // QVERIFY leaves the slot when it fails, so the optional is never dereferenced while
            // empty.
            QVERIFY(result.has_value());
            QCOMPARE(*result, expected);
            QCOMPARE(pagora::core::normalisePhoneOrPrefix(typed), expected);
        }
    }

    void loginRules_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("phoneError");
        QTest::addColumn<bool>("passwordError");

        // The phone limit applies to the normalised text: 012345678 becomes 9812345678, ten
        // characters, and fails, while 0123456789 in the next row becomes 98123456789, eleven, and
        // passes.
        QTest::newRow("8 digits after zero") << QStringLiteral("012345678") << QStringLiteral("secret") << true << false;
        QTest::newRow("9 digits after zero") << QStringLiteral("0123456789") << QStringLiteral("secret") << false << false;
        QTest::newRow("5 characters") << QStringLiteral("09123456789") << QStringLiteral("abcde") << false << true;
        QTest::newRow("6 characters") << QStringLiteral("09123456789") << QStringLiteral("abcdef") << false << false;
        QTest::newRow("6 persian characters") << QStringLiteral("09123456789") << QStringLiteral("رمزعبو") << false << false;
        QTest::newRow("letters in phone") << QStringLiteral("0912abcdefg") << QStringLiteral("abcdef") << true << false;
        QTest::newRow("both empty") << QString() << QString() << true << true;
    }

    void loginRules()
    {
        QFETCH(QString, phone);
        QFETCH(QString, password);
        QFETCH(bool, phoneError);
        QFETCH(bool, passwordError);
        // A refused number becomes an empty string, so letters in the phone field surface as the
        // same error as a number that is too short.
        const QString normalised = pagora::core::normalisePhone(phone).value_or(QString());
        const QMap<QString, QString> errors = AuthServices::validateLogin(normalised, password);
        QCOMPARE(errors.contains(AuthServices::kPhoneKey), phoneError);
        QCOMPARE(errors.contains(AuthServices::kPasswordKey), passwordError);
        if (phoneError)
            QCOMPARE(errors.value(AuthServices::kPhoneKey), QStringLiteral("شماره موبایل باید بیشتر از ۹ کاراکتر باشد"));
        if (passwordError)
            QCOMPARE(errors.value(AuthServices::kPasswordKey), QStringLiteral("کلمه عبور باید بیشتر از ۶ کاراکتر باشد"));
        // Adding the two flags gives the exact number of errors expected, so an entry under some
        // other key fails the test too.
        QCOMPARE(errors.size(), int(phoneError) + int(passwordError));
    }

    // List the keys in ascending order: QMap::keys() returns them sorted and the comparison is of
    // whole lists, so fullName must stand before termsCheck. A name made of blanks counts as
    // missing.
    void registerRules_data()
    {
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<bool>("terms");
        QTest::addColumn<QStringList>("keys");

        QTest::newRow("all valid") << QStringLiteral("سارا احمدی") << true << QStringList();
        QTest::newRow("terms unchecked") << QStringLiteral("سارا احمدی") << false << QStringList{QStringLiteral("termsCheck")};
        QTest::newRow("blank name") << QStringLiteral("   ") << true << QStringList{QStringLiteral("fullName")};
        QTest::newRow("nothing") << QString() << false
                                 << QStringList{QStringLiteral("fullName"), QStringLiteral("termsCheck")};
    }

    void registerRules()
    {
        QFETCH(QString, fullName);
        QFETCH(bool, terms);
        QFETCH(QStringList, keys);
        // Phone and password are fixed at valid values, so that only the name and the terms box
        // can cause an error.
        const QMap<QString, QString> errors
            = AuthServices::validateRegister(fullName, QStringLiteral("989123456789"), QStringLiteral("abcdef"), terms);
        QCOMPARE(errors.keys(), keys);
        if (keys.contains(QStringLiteral("termsCheck")))
            QCOMPARE(errors.value(QStringLiteral("termsCheck")), QStringLiteral("قوانین و مقررات را تایید نکردید."));
        if (keys.contains(QStringLiteral("fullName")))
            QCOMPARE(errors.value(QStringLiteral("fullName")), QStringLiteral("نام و نام خانوادگی را وارد نمایید"));
    }

    void forgotRules()
    {
        // The reset form carries "98" alone for a text that is no number: too short.
        const QString phone = pagora::core::normalisePhoneOrPrefix(QStringLiteral("abc"));
        QMap<QString, QString> errors = AuthServices::validateForgotPassword(phone, QStringLiteral("abcdef"));
        QCOMPARE(errors.keys(), QStringList{QStringLiteral("phone")});
        // The second call swaps the roles, with a valid phone and a five-character password, so
        // each rule is seen to fail alone.
        errors = AuthServices::validateForgotPassword(QStringLiteral("989123456789"), QStringLiteral("abcde"));
        QCOMPARE(errors.keys(), QStringList{QStringLiteral("password")});
    }

    // Unlike phone numbers, a pasted code is filtered rather than refused: digits are picked out
    // of the surrounding text, turned into Latin ones and cut after the first six, so 12345678
    // gives 123456. Fewer than six are returned as they are.
    void sanitiseCode_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("expected");

        QTest::newRow("plain") << QStringLiteral("123456") << QStringLiteral("123456");
        QTest::newRow("persian") << QStringLiteral("۱۲۳۴۵۶") << QStringLiteral("123456");
        QTest::newRow("spaces") << QStringLiteral(" 12 34 56 ") << QStringLiteral("123456");
        QTest::newRow("dash and text") << QStringLiteral("کد: 123-456") << QStringLiteral("123456");
        QTest::newRow("too long") << QStringLiteral("12345678") << QStringLiteral("123456");
        QTest::newRow("letters only") << QStringLiteral("abcdef") << QString();
        QTest::newRow("partial") << QStringLiteral("۱2۳") << QStringLiteral("123");
    }

    void sanitiseCode()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, expected);
        QCOMPARE(OtpText::sanitiseCode(pasted), expected);
    }

    // The head is the first four characters and the tail is what follows the seventh, not the last
    // four: 091212345 gives 45, not 2345. Shorter texts give a shorter head and an empty tail.
    void maskedPhone_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("tail");
        QTest::addColumn<QString>("head");

        QTest::newRow("eleven") << QStringLiteral("09121234567") << QStringLiteral("4567") << QStringLiteral("0912");
        QTest::newRow("nine") << QStringLiteral("091212345") << QStringLiteral("45") << QStringLiteral("0912");
        QTest::newRow("three") << QStringLiteral("091") << QString() << QStringLiteral("091");
        QTest::newRow("empty") << QString() << QString() << QString();
    }

    void maskedPhone()
    {
        QFETCH(QString, phone);
        QFETCH(QString, tail);
        QFETCH(QString, head);
        QCOMPARE(OtpText::phoneTail(phone), tail);
        QCOMPARE(OtpText::phoneHead(phone), head);
    }
};

// Runs the class without a GUI application, as these rules need no window. The moc include after
// it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestValidation)
#include "tst_validation.moc"
