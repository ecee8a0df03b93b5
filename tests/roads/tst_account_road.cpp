// The account road through the real window: a new user registers with a new phone and the
// one-time code, signs out, resets the password, signs in, edits the profile (a bad e-mail, a
// nine-digit postal code, then good values), turns the dark theme on, deletes all data, and the
// next start is consistent; a settings file that is not JSON keeps the sign-in.

#include "support/RoadHarness.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QTest>

using namespace pagora;

namespace {

const QString kPhone = QStringLiteral("09121234567");
const QString kName = QStringLiteral("سارا رضایی");
const QString kFirstPassword = QStringLiteral("first-pass-1");
const QString kNewPassword = QStringLiteral("second-pass-2");

} // namespace

class TestAccountRoad : public QObject
{
    Q_OBJECT

    test::RoadHarness road;

#define ROAD(step) ROAD_VERIFY(road, step)

    void typeCode()
    {
        ROAD(road.waitForItem("otpScreen"));
        ROAD(road.click("otpBox0"));
        road.type(test::StoreProcess::demoCode());
    }

private slots:
    void initTestCase()
    {
        ROAD(road.startStore());
        ROAD(road.startAsNewUser());
    }

    void registersWithANewPhone()
    {
        ROAD(road.click("homeTab0"));
        // The sign-in form first, left with its cancel button.
        ROAD(road.click("profileLoginPhone"));
        ROAD(road.waitForItem("loginScreen"));
        ROAD(road.click("loginCancel"));
        ROAD(road.waitForGone("loginScreen"));
        ROAD(road.click("profileRegisterPhone"));
        ROAD(road.waitForItem("registerScreen"));
        // The terms open from the form; the back action (Alt+Left) leads back to it.
        ROAD(road.click("registerTermsLink"));
        ROAD(road.waitForRoute(QStringLiteral("/Terms")));
        ROAD(road.waitForItem("termsScreen"));
        road.key(Qt::Key_Left, Qt::AltModifier);
        ROAD(road.waitForRoute(QStringLiteral("/Register")));
        ROAD(road.typeInto("registerFullName", kName));
        ROAD(road.typeInto("registerPhone", kPhone));
        ROAD(road.typeInto("registerPassword", kFirstPassword));
        ROAD(road.click("termsCheck"));
        ROAD(road.click("registerButton"));
        typeCode();
        // Signed in: the profile tab shows the new user.
        ROAD(road.waitForItem("profileSignedIn", 10000));
        ROAD(road.waitForText(kName));
        QVERIFY(!road.clientToken().isEmpty());
        // The service knows the user by the token the client keeps.
        int status = 0;
        const QJsonObject profile = road.service("GET", "/profile", {}, QString(), &status);
        QCOMPARE(status, 200);
        QVERIFY2(QJsonDocument(profile).toJson().contains(kName.toUtf8()), QJsonDocument(profile).toJson().constData());
    }

    // Sign out from the profile menu, confirmed in its dialog.
    void signsOut()
    {
        // The welcome message has gone (a message that comes while one shows is dropped).
        ROAD(road.waitForGone("toast", 5000));
        ROAD(road.click("profileMenuRow_exit"));
        ROAD(road.click("customDialogConfirm"));
        ROAD(road.waitForText(QStringLiteral("شما با موفقیت از حساب کاربری خود خارج شدید")));
        ROAD(road.waitForItem("profileSignedOut"));
        QVERIFY(road.clientToken().isEmpty());
    }

    // A forgotten password: the phone and a new password, the code, and the user is signed in
    // on the home screen; the old password no longer signs in, the new one does.
    void resetsThePassword()
    {
        ROAD(road.click("profileLoginPhone"));
        ROAD(road.waitForItem("loginScreen"));
        ROAD(road.click("forgotPasswordLink"));
        ROAD(road.waitForItem("forgotScreen"));
        ROAD(road.typeInto("forgotPhone", kPhone));
        ROAD(road.typeInto("forgotPassword", kNewPassword));
        ROAD(road.click("forgotButton"));
        typeCode();
        ROAD(road.waitForRoute(QStringLiteral("/Home"), 10000));
        ROAD(road.waitForItem("profileSignedIn", 10000));
        ROAD(road.waitForText(kName));
        QVERIFY(!road.clientToken().isEmpty());
    }

    void signsInWithTheNewPassword()
    {
        signsOut();
        ROAD(road.click("profileLoginPhone"));
        ROAD(road.waitForItem("loginScreen"));
        ROAD(road.typeInto("loginPhone", kPhone));
        ROAD(road.typeInto("loginPassword", kFirstPassword));
        ROAD(road.click("loginButton"));
        // The old password is refused: the form stays, its button ready again.
        ROAD(road.waitFor([&] { return road.textOf("loginButton") == QStringLiteral("ورود"); }, 10000));
        QVERIFY(road.clientToken().isEmpty());
        QVERIFY(road.shows("loginScreen"));
        // The refusal's message has its time (one message shows at a time).
        road.passTime(3000);
        ROAD(road.clearField("loginPassword"));
        road.type(kNewPassword);
        ROAD(road.click("loginButton"));
        // The welcome shows over the splash that runs again, and stays, dark on the light home
        // screen, once the splash has gone.
        ROAD(road.waitFor([&] { return road.textOf("toastText") == QStringLiteral("خوش آمدید"); }, 10000));
        const QString shots = qEnvironmentVariable("PAGORA_SHOT_DIR");
        if (!shots.isEmpty())
            road.picture().save(shots + QStringLiteral("/welcome-over-splash.png"));
        ROAD(road.waitForItem("tabBarScreen", 10000));
        ROAD(road.waitFor([&] { return road.currentRoute() == QLatin1String("/Home"); }, 10000));
        road.passTime(300);
        QCOMPARE(road.textOf("toastText"), QStringLiteral("خوش آمدید"));
        QQuickItem *toast = road.item("toast");
        QVERIFY(toast);
        QCOMPARE(toast->opacity(), 1.0);
        if (!shots.isEmpty())
            road.picture().save(shots + QStringLiteral("/welcome-after-splash.png"));
        // Its time over, it goes (and leaves the place to the next message).
        road.passTime(3000);
        QVERIFY(!road.item("toast"));
        ROAD(road.waitForItem("profileSignedIn", 10000));
        ROAD(road.waitForText(kName));
        QVERIFY(!road.clientToken().isEmpty());
    }

    // The profile editor refuses a bad e-mail and a nine-digit postal code, with their
    // messages, and keeps good values, on the service too.
    void editsTheProfile()
    {
        ROAD(road.click("profileEdit"));
        ROAD(road.waitForItem("editProfileScreen"));
        ROAD(road.waitForItem("editProfileEmail"));
        ROAD(road.typeInto("editProfileEmail", QStringLiteral("sara@example")));
        ROAD(road.click("editProfileSave"));
        ROAD(road.waitForText(QStringLiteral("ایمیل وارد شده معتبر نمی باشد")));
        road.passTime(4000);

        ROAD(road.click("editProfileTab1"));
        ROAD(road.typeInto("editProfilePostCode", QStringLiteral("123456789")));
        ROAD(road.click("editProfileSave"));
        ROAD(road.waitForText(QStringLiteral("کد پستی کمتر از ۱۰ رقم وارد شده است")));
        road.passTime(4000);

        ROAD(road.clearField("editProfilePostCode"));
        road.type(QStringLiteral("1234567890"));
        ROAD(road.click("editProfileTab0"));
        ROAD(road.clearField("editProfileEmail"));
        road.type(QStringLiteral("sara@example.com"));
        ROAD(road.click("editProfileSave"));
        ROAD(road.waitForText(QStringLiteral("اطلاعات با موفقیت ذخیره شد"), 10000));

        const QJsonObject profile = road.service("GET", "/profile");
        const QByteArray json = QJsonDocument(profile).toJson(QJsonDocument::Compact);
        QVERIFY2(json.contains("\"email\":\"sara@example.com\""), json.constData());
        QVERIFY2(json.contains("\"postal_code\":\"1234567890\""), json.constData());
        ROAD(road.click("editProfileBack"));
        ROAD(road.waitForItem("profileSignedIn"));
    }

    // Settings: the dark theme, then delete all data, which ends the run.
    void darkThemeThenDeleteAllData()
    {
        ROAD(road.click("profileMenuRow_settings"));
        ROAD(road.waitForItem("settingScreen"));
        const QImage light = road.picture();
        ROAD(road.click("settingThemeButton"));
        road.passTime(1000);
        const QImage dark = road.picture();
        // The screen's background turns dark.
        const QPoint spot(light.width() / 2, light.height() - 20);
        QVERIFY2(light.pixelColor(spot).lightness() > 200, qPrintable(light.pixelColor(spot).name()));
        QVERIFY2(dark.pixelColor(spot).lightness() < 60, qPrintable(dark.pixelColor(spot).name()));

        ROAD(road.click("settingReFactor"));
        ROAD(road.waitForItem("settingReFactorDialog"));
        ROAD(road.click("customDialogConfirm"));
        ROAD(road.waitFor([&] { return road.quitRequested(); }, 10000));
    }

    // The next start: signed in as the same user with the profile and the library working, or
    // signed out with the sign-in entries; never a mix.
    void nextStartIsConsistent()
    {
        ROAD(road.restartClient());
        ROAD(road.waitForItem("tabBarScreen", 20000));
        ROAD(road.click("homeTab0"));
        if (road.clientToken().isEmpty()) {
            ROAD(road.waitForItem("profileSignedOut"));
            return;
        }
        ROAD(road.waitForItem("profileSignedIn", 10000));
        ROAD(road.waitForText(kName));
        int status = 0;
        road.service("GET", "/profile", {}, QString(), &status);
        QCOMPARE(status, 200);
        ROAD(road.click("homeTab1"));
        ROAD(road.waitForItem("libraryTabScreen"));
    }

    // A settings file that is not JSON (cut short by a crash, written over by hand): the client
    // starts with fresh settings (the introduction again), keeps the damaged file aside, and the
    // user is still signed in: the sign-in is not kept in that file.
    void damagedSettingsFileKeepsTheSignIn()
    {
        if (road.clientToken().isEmpty())
            ROAD(road.signIn());
        const QString token = road.clientToken();
        road.stopClient();
        const QString path = QDir(road.dataDir()).filePath(QStringLiteral("settings.json"));
        QVERIFY2(QFile::exists(path), qPrintable(path));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("{\"FIRST_TIME\": fal");
        }
        ROAD(road.startClient());
        ROAD(road.waitForItem("introScreen", 20000));
        ROAD(road.click("introSkip"));
        ROAD(road.waitForItem("tabBarScreen"));
        ROAD(road.click("homeTab0"));
        ROAD(road.waitForItem("profileSignedIn", 10000));
        QCOMPARE(road.clientToken(), token);
        int status = 0;
        road.service("GET", "/profile", {}, token, &status);
        QCOMPARE(status, 200);
        QCOMPARE(QDir(road.dataDir()).entryList({QStringLiteral("settings.json.broken-*")}, QDir::Files).size(), 1);
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestAccountRoad)
#include "tst_account_road.moc"
