// The sign-in form's fields in a user's hands: the phone field takes the forms people write a
// number in (and nothing else), and the password field shows the digits that were typed.

#include "tst_login_support.h"

#include "screen_host.h"

#include "features/auth/LoginController.h"
#include "ui/cpp/Fonts.h"

#include <QRawFont>
#include <QtQml/qqmlextensionplugin.h>

// Sends real key events and clicks to a hosted login screen, then reads the result back from the
// fields, the controller and the stored records. A test gets its controller from openLogin, builds
// a ScreenHost for LoginScreen around it, runs check and only then types. Fonts, layout direction
// and the service are set up once for the whole run, while the shared fixture is begun and ended
// around each test. Typing goes to the window, so a field has to be clicked before typeText is
// called.
Q_IMPORT_QML_PLUGIN(Pagora_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_UiPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_FeaturesPlugin)

using namespace pagora;
using test::ScreenHost;

namespace {

// What a keyboard sends for each character typed (Persian digits included).
void typeText(QWindow *window, const QString &text)
{
    for (const QChar c : text) {
        // Qt's key codes for ASCII match the upper-case character, so "s" becomes Key_S and "+"
        // becomes Key_Plus. Other characters, such as ۹, go out as Key_unknown and reach the field
        // only through the event's text.
        const Qt::Key key = c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, window, key, QString(c), Qt::NoModifier);
    }
}

} // namespace

class TestAuthFields : public QObject
{
    Q_OBJECT

private:
    test::AuthFixture f;

    // The lookup comes after the /Login route is pushed and may yield null, which phoneFormsSignIn
    // checks before it builds a host.
    auth::LoginController *openLogin()
    {
        shell::Navigator::instance()->pushNamedAndRemoveUntil(QStringLiteral("/Home"));
        shell::Navigator::instance()->pushNamed(QStringLiteral("/Login"));
        return shell::ServiceRegistry::instance()->find<auth::LoginController>();
    }

    static void check(const ScreenHost &host)
    {
        QVERIFY(host.window);
        QVERIFY(host.exposed);
        // Covers the QML warnings gathered so far, so it is called right after the host is built;
        // the joined text becomes the failure message.
        QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join(QLatin1Char('\n'))));
    }

    static QString textOf(const ScreenHost &host, const QString &name)
    {
        QObject *item = host.find(name);
        // A missing item yields a marker with its name, so a comparison fails visibly instead of
        // matching an empty text.
        return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
    }

    // Whether the field draws a typed Latin digit with another picture than the Persian one.
    static bool drawsLatinDigits(QQuickItem *field)
    {
        const QRawFont font = QRawFont::fromFont(field->property("font").value<QFont>());
        const QList<quint32> latin = font.glyphIndexesForString(QStringLiteral("1"));
        const QList<quint32> persian = font.glyphIndexesForString(QStringLiteral("۱"));
        // Compares glyph indexes, not pictures: a font that maps 1 and ۱ to one glyph gives equal
        // lists and the answer is false. Index 0 is the font's missing-glyph entry, so it does not
        // count as a drawn digit.
        return font.isValid() && !latin.isEmpty() && latin.first() != 0 && latin != persian;
    }

private slots:
    void initTestCase()
    {
        // Fonts come before any screen, since drawsLatinDigits judges the font a field really ends
        // up with.
        QVERIFY(ui::installFonts());
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        QVERIFY2(f.startStore(), "pagora-store did not start");
    }
    void init() { f.beginTest(); }
    void cleanup() { f.endTest(); }

    void phoneFormsSignIn_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("0912") << QStringLiteral("09120000000");
        QTest::newRow("912") << QStringLiteral("9120000000");
        QTest::newRow("98912") << QStringLiteral("989120000000");
        QTest::newRow("+98912") << QStringLiteral("+989120000000");
        QTest::newRow("0098912") << QStringLiteral("00989120000000");
        QTest::newRow("persian, blanks") << QStringLiteral("+۹۸ ۹۱۲ ۰۰۰ ۰۰۰۰");
    }

    // The rows differ in prefix, digits and blanks but name one number, so each must end in the
    // same normalised phone record.
    void phoneFormsSignIn()
    {
        QFETCH(QString, typed);
        auth::LoginController *login = openLogin();
        QVERIFY(login);
        ScreenHost host(QStringLiteral("LoginScreen"), false, login);
        check(host);
        host.click(QStringLiteral("loginPhoneInput"));
        typeText(host.window, typed);
        // The field keeps the text exactly as typed, blanks and Persian digits included; only the
        // stored record is compared in normalised form.
        QCOMPARE(textOf(host, QStringLiteral("loginPhoneInput")), typed);
        host.click(QStringLiteral("loginPasswordInput"));
        typeText(host.window, test::StoreProcess::demoPassword());
        QVERIFY(!host.shows(QStringLiteral("loginPhoneError")));
        host.click(QStringLiteral("loginButton"));
        // The service took the number: signed in, welcomed, and back to the start.
        QVERIFY(f.settle([&] { return !f.token().isEmpty(); }));
        QVERIFY(f.toasts.contains(QStringLiteral("خوش آمدید")));
        // Lets outstanding store work finish first, so the read below does not run ahead of the
        // phone being written.
        f.records->waitForIdle();
        QCOMPARE(f.records->get(QStringLiteral("auth"), QStringLiteral("phone")).result().toString(),
                 test::StoreProcess::demoPhoneNormalised());
    }

    void phoneFieldTakesNoLetters()
    {
        auth::LoginController *login = openLogin();
        ScreenHost host(QStringLiteral("LoginScreen"), false, login);
        check(host);
        host.click(QStringLiteral("loginPhoneInput"));
        typeText(host.window, QStringLiteral("secret1"));
        // The six letters are dropped one by one and the digit stays, so a rejected key does not
        // block the next one.
        QCOMPARE(textOf(host, QStringLiteral("loginPhoneInput")), QStringLiteral("1"));
        // A "+" only leads.
        typeText(host.window, QStringLiteral("+2"));
        QCOMPARE(textOf(host, QStringLiteral("loginPhoneInput")), QStringLiteral("12"));
        // The controller must hold the filtered text too, not the raw keys.
        QCOMPARE(login->phone(), QStringLiteral("12"));
    }

    void passwordShowsWhatWasTyped()
    {
        auth::LoginController *login = openLogin();
        ScreenHost host(QStringLiteral("LoginScreen"), false, login);
        check(host);
        host.click(QStringLiteral("loginPasswordInput"));
        typeText(host.window, QStringLiteral("secret1"));
        // Without the eye pressed, displayText would hold mask characters instead of the password.
        host.click(QStringLiteral("loginPasswordEye"));
        QQuickItem *field = host.item(QStringLiteral("loginPasswordInput"));
        QCOMPARE(field->property("displayText").toString(), QStringLiteral("secret1"));
        QVERIFY2(drawsLatinDigits(field), "a typed 1 must not be drawn as ۱");
        QVERIFY(drawsLatinDigits(host.item(QStringLiteral("loginPhoneInput"))));
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestAuthFields)
#include "tst_auth_fields.moc"
