// Loads every start-up and sign-in screen in both themes, checks the parts a user needs are there,
// and keeps a picture of each (in $PAGORA_SHOT_DIR when set) for a look by eye.

#include "tst_login_support.h"

#include "features/auth/ForgotPasswordController.h"
#include "features/auth/LoginController.h"
#include "features/auth/OTPController.h"
#include "features/auth/RegisterController.h"
#include "features/splash/SplashController.h"
#include "support/FakeProgram.h"
#include "ui/cpp/Fonts.h"

#include <QClipboard>

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

// The QML modules are linked in statically. Without these imports the plugins would not be
// registered and the host window's import lines would fail.
Q_IMPORT_QML_PLUGIN(Pagora_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_UiPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_FeaturesPlugin)

using namespace pagora;

namespace {

// The keys go to the window, which hands them to the item with active focus, so the caller has to
// set the focus first.
void typeInto(QWindow *window, const char *keys)
{
    for (const char *key = keys; *key; ++key)
        QTest::keyClick(window, *key);
}

// How many pixels inside the item differ from the window's top-left corner (the page background).
int inkIn(QQuickWindow *window, QQuickItem *item)
{
    const QImage image = window->grabWindow();
    // toAlignedRect() rounds outwards to whole pixels, and the intersection keeps every read
    // inside the picture when an item reaches past the window's edge.
    const QRect area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect()
                           .intersected(image.rect());
    const QRgb background = image.pixel(1, 1);
    int ink = 0;
    // QRect's bottom() and right() are the last pixel inside, hence "<=": ten rows from 20 run
    // from 20 to 29. An empty area ends before it starts and gives 0.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ink += image.pixel(x, y) != background ? 1 : 0;
    }
    return ink;
}

// LottieAnimation.Ready
constexpr int kLottieReady = 2;

// A window like the client's that shows whatever the navigator's stack holds. Loading can fail
// without an exception, so the caller checks window and exposed before using the rest.
class ScreenHost
{
public:
    explicit ScreenHost(bool dark)
    {
        // Both sides of the 650-pixel switch of the wider screens: light at 650, dark at 651.
        const QByteArray width = QByteArray::number(dark ? 651 : 650);
        // The theme is switched in Component.onCompleted, once the window exists, and the colours
        // bound to PgColors follow. The width is spliced in as a number, since it differs between
        // the themes.
        const QByteArray qml = QByteArrayLiteral(
            "import QtQuick\nimport QtQuick.Controls\nimport QtQuick.Controls.Material\nimport Pagora.Ui\n"
            "import Pagora.Shell\n"
            "ApplicationWindow {\n"
            "  height: 860; visible: true\n"
            "  Material.theme: PgColors.isDark ? Material.Dark : Material.Light\n"
            "  Material.primary: \"#FF7C09\"; Material.accent: \"#FF7C09\"\n"
            "  Material.background: PgColors.backgroundColor\n"
            "  Material.foreground: PgColors.isDark ? \"#FFE8E1E6\" : \"#FF1D1B1E\"\n"
            "  color: PgColors.backgroundColor\n"
            "  font.family: \"IranSansNum\"\n"
            "  Component.onCompleted: PgColors.isDark = ") + (dark ? "true" : "false") + "\n"
            "  width: " + width + "\n"
            // Mirrored from the window down, as the client's main window is, so dialogs in the
            // overlay are mirrored too.
            "  LayoutMirroring.enabled: true; LayoutMirroring.childrenInherit: true\n"
            // The screens as the client shows them: the navigator's stack, each screen created with
            // the controller its route names.
            "  NavigatorStack { objectName: \"screenStack\"; anchors.fill: parent }\n}\n";
        // The import path and the warnings handler both have to be set before loadData(), which
        // resolves the imports and creates the screens in the same call.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QObject::connect(&engine, &QQmlEngine::warnings, &engine, [this](const QList<QQmlError> &list) {
            for (const QQmlError &e : list)
                warnings.append(e.toString());
        });
        engine.loadData(qml, QUrl(QStringLiteral("qrc:/tst_splash_screens/Host.qml")));
        // A QML error leaves the list of root objects empty, and window then stays null.
        if (!engine.rootObjects().isEmpty())
            window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        // Pictures and animations need a window that is really on display. This waits for that and
        // stays false if it does not happen in time.
        if (window)
            exposed = QTest::qWaitForWindowExposed(window);
    }

    // Looks through the visual tree as well: items a Repeater makes have no object parent.
    // The screen on top first (screens below it on the stack are there too, hidden), then the
    // rest of the window (dialogs live in its overlay).
    QObject *find(const QString &name) const
    {
        if (!window)
            return nullptr;
        // When two screens are stacked, as for the OTP screen above the register screen, both can
        // hold items of the same name. Asking the current one first keeps the hidden one from
        // answering.
        if (auto *stack = window->findChild<QQuickItem *>(QStringLiteral("screenStack"))) {
            if (auto *current = stack->property("currentItem").value<QQuickItem *>()) {
                if (QObject *found = findIn(current, name))
                    return found;
            }
        }
        return findIn(window->contentItem(), name);
    }

    // Tries the item itself, then its object children at any depth, then each visual child in the
    // same way, and returns the first match or null. The result is a QObject because the object
    // tree can also hold things that are not items.
    static QObject *findIn(QQuickItem *item, const QString &name)
    {
        if (item->objectName() == name)
            return item;
        if (QObject *child = item->findChild<QObject *>(name))
            return child;
        for (QQuickItem *childItem : item->childItems()) {
            if (QObject *found = findIn(childItem, name))
                return found;
        }
        return nullptr;
    }

    QQmlApplicationEngine engine;
    // Owned by the engine along with the rest of the loaded tree, so it is valid as long as this
    // host is.
    QQuickWindow *window = nullptr;
    bool exposed = false;
    QStringList warnings;
};

} // namespace

class TestSplashScreens : public QObject
{
    Q_OBJECT

private:
    test::AuthFixture f;
    QString shotDir;

    // Brings the navigator and the controllers into the state to be shown, before any window
    // exists. The push comes first in each branch because the controllers are looked up in the
    // registry right after it. A name not listed here changes nothing.
    void prepare(const QString &screen)
    {
        shell::Navigator *nav = shell::Navigator::instance();
        if (screen == QLatin1String("SplashScreen")) {
            // Nothing listens there: the check ends in the error dialog.
            net::ServiceContext::instance().setBaseAddress(QStringLiteral("http://127.0.0.1:9"));
            // With a device stored, the error dialog offers going on offline as well as trying
            // again, and screens_data() expects both buttons.
            storage::SettingsStore::instance()->setValue(QStringLiteral("DeviceModel"),
                                                         QVariantMap{{QStringLiteral("mac_id"), QStringLiteral("m")}});
            nav->pushNamedAndRemoveUntil(QStringLiteral("/"));
            auto *splash = shell::ServiceRegistry::instance()->find<splash::SplashController>();
            // The result is not checked here. If the dialog does not come up, screens() fails when
            // it looks for its parts.
            f.settle([&] { return !splash->dialog().isEmpty(); });
        } else if (screen == QLatin1String("IntroScreen")) {
            nav->pushNamedAndRemoveUntil(QStringLiteral("/Intro"));
        } else if (screen == QLatin1String("LoginScreen")) {
            nav->pushNamedAndRemoveUntil(QStringLiteral("/Login"));
            auto *login = shell::ServiceRegistry::instance()->find<auth::LoginController>();
            // Deliberately an unfinished number: screens() expects the message under the phone
            // field to be visible.
            login->setPhone(QStringLiteral("0912"));
            login->setPassword(QStringLiteral("abc"));
        } else if (screen == QLatin1String("RegisterScreen")) {
            nav->pushNamedAndRemoveUntil(QStringLiteral("/Register"));
            auto *form = shell::ServiceRegistry::instance()->find<auth::RegisterController>();
            form->setFullName(QStringLiteral("مریم کاظمی"));
            form->setPhone(QStringLiteral("۰۹۱۲۳"));
        } else if (screen == QLatin1String("ForgotScreen")) {
            nav->pushNamedAndRemoveUntil(QStringLiteral("/ForgotPassword"));
            shell::ServiceRegistry::instance()->find<auth::ForgotPasswordController>();
        } else if (screen == QLatin1String("TermsScreen")) {
            nav->pushNamedAndRemoveUntil(QStringLiteral("/Terms"));
        } else if (screen == QLatin1String("OTPScreen")) {
            // The OTP screen is pushed on top of the register screen, so this case has two screens
            // on the stack.
            nav->pushNamedAndRemoveUntil(QStringLiteral("/Register"));
            nav->pushNamed(QStringLiteral("/OTP"), {{QStringLiteral("screenType"), QStringLiteral("Register")},
                                                    {QStringLiteral("phone"), QStringLiteral("09121234567")}});
            auto *otp = shell::ServiceRegistry::instance()->find<auth::OTPController>();
            // Entered in Persian digits. The typing test in screens() later reads the same code
            // back as "123" in Latin digits, with what was typed after it.
            otp->setCode(QStringLiteral("۱۲۳"));
            f.timers->advance(37'000);
        }
    }

    void shoot(const ScreenHost &host, const QString &name, bool dark)
    {
        // Without a target directory no picture is taken, and the tests still make all their other
        // checks.
        if (shotDir.isEmpty())
            return;
        // Gives names such as "OTPScreen-dark.png". The directory has to exist already, because
        // saving does not create it and a failed save fails the test.
        const QString file = QStringLiteral("%1/%2-%3.png").arg(shotDir, name, dark ? QStringLiteral("dark") : QStringLiteral("light"));
        QVERIFY(host.window->grabWindow().save(file));
    }

private slots:
    void initTestCase()
    {
        // Fonts, direction and language apply to the whole application, so they are set once
        // before the first window is made.
        QVERIFY(ui::installFonts());
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        shotDir = qEnvironmentVariable("PAGORA_SHOT_DIR");
        shell::Translate::instance()->load(QStringLiteral("fa"));
    }

    void init() { f.beginTest(); }
    void cleanup()
    {
        f.endTest();
        // Has to come after endTest(), which puts the fixture's own address back and would
        // otherwise undo this.
        net::ServiceContext::instance().setBaseAddress(QStringLiteral("http://127.0.0.1:9"));
    }

    void screens_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QStringList>("parts");
        // The names are the objectName values that find() looks for. Renaming one in the QML means
        // changing it here too.
        const QList<QPair<QString, QStringList>> screens{
            {QStringLiteral("SplashScreen"), {QStringLiteral("splashTitle"), QStringLiteral("updateDialog"),
                                              QStringLiteral("splashDialog_retry"), QStringLiteral("splashDialog_offline")}},
            {QStringLiteral("IntroScreen"), {QStringLiteral("introPages"), QStringLiteral("introSkip"),
                                             QStringLiteral("introNext"), QStringLiteral("introDots")}},
            {QStringLiteral("LoginScreen"), {QStringLiteral("loginPhoneInput"), QStringLiteral("loginPasswordEye"),
                                             QStringLiteral("loginButton"), QStringLiteral("forgotPasswordLink"),
                                             QStringLiteral("loginPhoneError")}},
            {QStringLiteral("RegisterScreen"), {QStringLiteral("registerFullNameInput"), QStringLiteral("termsCheck"),
                                                QStringLiteral("registerButton")}},
            {QStringLiteral("ForgotScreen"), {QStringLiteral("forgotPhoneInput"), QStringLiteral("forgotButton")}},
            {QStringLiteral("OTPScreen"), {QStringLiteral("otpInput"), QStringLiteral("otpBox5"),
                                           QStringLiteral("resendButton"), QStringLiteral("clearButton"),
                                           QStringLiteral("otpPhoneText")}},
            {QStringLiteral("TermsScreen"), {QStringLiteral("termsHeader"), QStringLiteral("termsTitle"),
                                             QStringLiteral("termsText")}},
        };
        for (const auto &s : screens) {
            // Seven screens in two themes give 14 rows, named like "LoginScreen-light" and
            // "LoginScreen-dark".
            for (const bool dark : {false, true})
                QTest::newRow(qPrintable(s.first + (dark ? QStringLiteral("-dark") : QStringLiteral("-light"))))
                    << s.first << dark << s.second;
        }
    }

    void screens()
    {
        QFETCH(QString, screen);
        QFETCH(bool, dark);
        QFETCH(QStringList, parts);
        prepare(screen);
        // Created after prepare() so that the screens start from finished state. Being local, the
        // window and its items are gone before cleanup() takes the fixture down.
        ScreenHost host(dark);
        QVERIFY(host.window);
        QVERIFY(host.exposed);
        f.timers->advance(16);
        // Pictures are taken once what moves has settled: the dialog fully open, the decorative
        // animation read.
        if (QObject *dialog = host.find(QStringLiteral("updateDialog")))
            QTRY_VERIFY(dialog->property("opened").toBool());
        // Screens without this animation skip the block, because find() returns null for them.
        if (QObject *decor = host.find(QStringLiteral("decorAnimation"))) {
            QTRY_COMPARE(decor->property("status").toInt(), kLottieReady);
            // The player draws its frames on a thread of its own; the first one comes a little later.
            auto *item = qobject_cast<QQuickItem *>(decor);
            // Ready says the file was read, not that anything was drawn. Each try grabs the window
            // again, and the threshold keeps a few stray pixels from passing as a picture.
            QTRY_VERIFY(inkIn(host.window, item) > 100);
        }
        // This also guards the code below, which uses the result of find() for these names without
        // checking for null.
        for (const QString &part : parts)
            QVERIFY2(host.find(part), qPrintable(part + QStringLiteral(" missing on ") + screen));
        // Any QML warning so far fails the screen, so a broken binding is caught even when all the
        // parts are there.
        QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join(QLatin1Char('\n'))));
        if (screen == QLatin1String("ForgotScreen")) {
            // Nothing typed yet: no message under any field, and the button waits.
            QVERIFY(!host.find(QStringLiteral("forgotPhoneError"))->property("visible").toBool());
            QVERIFY(!host.find(QStringLiteral("forgotButton"))->property("enabled").toBool());
        }
        if (screen == QLatin1String("LoginScreen")) {
            // The fields show what the form holds.
            QCOMPARE(host.find(QStringLiteral("loginPhoneInput"))->property("text").toString(), QStringLiteral("0912"));
            QVERIFY(host.find(QStringLiteral("loginPhoneError"))->property("visible").toBool());
        }
        if (screen == QLatin1String("OTPScreen") && !dark) {
            // Typing goes through the hidden input; after "Clear" it starts again from nothing.
            auto *otp = shell::ServiceRegistry::instance()->find<auth::OTPController>();
            auto *input = qobject_cast<QQuickItem *>(host.find(QStringLiteral("otpInput")));
            // Without the focus the key presses would not reach the hidden input.
            input->forceActiveFocus();
            typeInto(host.window, "45");
            // The three digits set in prepare() plus the two typed ones: typing appends, and the
            // code is held in Latin digits.
            QCOMPARE(otp->code(), QStringLiteral("12345"));
            // Emits the button's signal directly, so the result does not depend on where the
            // button lies or on what covers it.
            QMetaObject::invokeMethod(host.find(QStringLiteral("clearButton")), "clicked");
            QVERIFY(otp->code().isEmpty());
            typeInto(host.window, "7 ");
            // The space is dropped. The input's own text is compared as well, since it must not
            // keep a character that the code refused.
            QCOMPARE(otp->code(), QStringLiteral("7"));
            QCOMPARE(input->property("text").toString(), QStringLiteral("7"));
            // Puts back the code from prepare(), so the light and dark pictures show the same
            // digits.
            otp->setCode(QStringLiteral("۱۲۳"));
        }
        if (screen == QLatin1String("OTPScreen")) {
            const QString text = host.find(QStringLiteral("otpPhoneText"))->property("text").toString();
            // The number 09121234567 is shown in Persian digits. Its last four and first four are
            // looked for separately, which leaves the grouping between them open.
            QVERIFY(text.contains(QStringLiteral("۴۵۶۷")));
            QVERIFY(text.contains(QStringLiteral("۰۹۱۲")));
        }
        shoot(host, screen, dark);
        if (screen == QLatin1String("IntroScreen")) {
            // The last page trades the arrow for "ورود".
            QObject *pages = host.find(QStringLiteral("introPages"));
            // Pages count from 0, so 3 is the last of the four.
            pages->setProperty("currentIndex", 3);
            // The swipe slides there; the picture waits until it has arrived.
            auto *list = pages->property("contentItem").value<QQuickItem *>();
            QVERIFY(list);
            // The slide is over when the offset is three page widths: 1950 for a list 650 wide.
            QTRY_COMPARE(list->property("contentX").toReal(), 3 * list->width());
            QTRY_VERIFY(host.find(QStringLiteral("introEnter"))->property("visible").toBool());
            QVERIFY(!host.find(QStringLiteral("introNext"))->property("visible").toBool());
            // The suffix keeps this picture from overwriting the one of the first page:
            // "IntroScreen-last-light.png" beside "IntroScreen-light.png".
            shoot(host, screen + QStringLiteral("-last"), dark);
        }
    }

    // Each introduction page plays its picture once the user reaches it with the arrow: the pages
    // not shown first stayed on their first frame, which draws almost nothing. (Pictures move on
    // the wall clock, so the waits here are for frames, not for virtual time.)
    void introPagesPlayTheirPictures()
    {
        prepare(QStringLiteral("IntroScreen"));
        ScreenHost host(false);
        QVERIFY(host.exposed);
        auto *list = host.find(QStringLiteral("introPages"))->property("contentItem").value<QQuickItem *>();
        QVERIFY(list);
        QStringList still;
        for (int page = 0; page <= 3; ++page) {
            if (page > 0) {
                auto *next = qobject_cast<QQuickItem *>(host.find(QStringLiteral("introNext")));
                QVERIFY(next);
                QTest::mouseClick(host.window, Qt::LeftButton, {},
                                  next->mapToScene(QPointF(next->width() / 2, next->height() / 2)).toPoint());
                QTRY_COMPARE(list->property("contentX").toReal(), page * list->width());
            }
            auto *picture = qobject_cast<QQuickItem *>(host.find(QStringLiteral("introAnimation%1").arg(page)));
            QVERIFY(picture);
            const QRect area = picture->mapRectToScene(QRectF(0, 0, picture->width(), picture->height())).toAlignedRect();
            const QImage first = host.window->grabWindow().copy(area);
            // The picture moves: a later frame differs from the one shown on arrival.
            if (!QTest::qWaitFor([&] { return host.window->grabWindow().copy(area) != first; }, 4000))
                still << QString::number(page + 1);
            int most = 0;
            (void)QTest::qWaitFor([&] { most = std::max(most, inkIn(host.window, picture)); return most > 2000; }, 8000);
            // The first frames draw a shelf or nothing; the picture itself is thousands of pixels.
            QVERIFY2(most > 2000, qPrintable(QStringLiteral("page %1 draws %2 pixels at most").arg(page + 1).arg(most)));
        }
        QVERIFY2(still.isEmpty(), qPrintable(QStringLiteral("pictures that do not move on pages ") + still.join(QLatin1Char(','))));
        QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join(QLatin1Char('\n'))));
    }

    // On a machine with no browser (the desktop's opener ends with an error), pressing
    // «دریافت آخرین نسخه» of a required update tells the user where the new version is, and the
    // address is copied on request; the dialog stays.
    void updateWithNoBrowserShowsTheAddress()
    {
        test::FakeProgram bin;
        QVERIFY(bin.install(QStringLiteral("xdg-open"), "#!/bin/sh\nexit 3\n"));
        QVERIFY2(f.startStore(), "pagora-store did not start");
        QVERIFY(f.store->setVersionState(QStringLiteral("required")));
        const QList<QUrl> pages = splash::SplashController::updatePages();
        QVERIFY(!pages.isEmpty());
        const QString address = pages.last().toString(QUrl::FullyEncoded);
        shell::Navigator::instance()->pushNamedAndRemoveUntil(QStringLiteral("/"));
        auto *splash = shell::ServiceRegistry::instance()->find<splash::SplashController>();
        QVERIFY(splash);
        QVERIFY(f.settle([&] { return !splash->dialog().isEmpty(); }));
        ScreenHost host(false);
        QVERIFY(host.exposed);
        const auto press = [&](const QString &name) {
            QQuickItem *button = nullptr;
            QTRY_VERIFY((button = qobject_cast<QQuickItem *>(host.find(name))) && button->isVisible()
                        && host.find(QStringLiteral("updateDialog"))->property("opened").toBool());
            QTest::mouseClick(host.window, Qt::LeftButton, {},
                              button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        };
        const auto shown = [&](const QString &name) {
            QObject *text = host.find(name);
            return text && text->property("visible").toBool() ? text->property("text").toString() : QString();
        };
        QVERIFY(shown(QStringLiteral("updateDialogAddress")).isEmpty());
        press(QStringLiteral("splashDialog_update"));
        QTRY_COMPARE(shown(QStringLiteral("updateDialogAddress")), address);
        // Drawn in Latin digits, as it is typed into a browser.
        QCOMPARE(host.find(QStringLiteral("updateDialogAddress"))->property("font").value<QFont>().family(),
                 QStringLiteral("IranSans"));
        const QString text = shown(QStringLiteral("updateDialogContent"));
        QVERIFY2(text.contains(QStringLiteral("مرورگر باز نشد")), qPrintable(text));
        QGuiApplication::clipboard()->clear();
        press(QStringLiteral("splashDialog_copyAddress"));
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), address);
        QVERIFY(host.find(QStringLiteral("splashDialog_close")));
        QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join(QLatin1Char('\n'))));
        shoot(host, QStringLiteral("SplashScreen-update-not-opened"), false);
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestSplashScreens)
#include "tst_splash_screens.moc"
