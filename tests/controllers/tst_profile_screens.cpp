// The profile tab (signed out and signed in), the settings screen and the profile editor, in both
// themes at 650 and 651 wide: the parts a user needs are there and say the right things, no QML
// warnings, and a picture of each (in $PAGORA_SHOT_DIR when set).

#include "tst_profile_support.h"

#include "screen_host.h"

#include "features/profile/EditProfileControlles.h"
#include "features/profile/ProfileBindings.h"
#include "features/profile/ProfileTabController.h"
#include "ui/cpp/Fonts.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

// Loads profile and settings screens into a ScreenHost window, clicks items found by object name,
// and checks item properties, controller state, toasts and routes. Each test prepares its
// controller first, signing in where needed, then builds the host and calls check() before
// touching anything. What animates or waits for the service is polled with QTRY macros or
// settle(). The fixture and the picture folder are shared by all slots, and the store is started
// once in initTestCase(). The imports below pull in the statically linked QML modules the screens
// come from.
Q_IMPORT_QML_PLUGIN(Pagora_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_UiPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_FeaturesPlugin)

using namespace pagora;
using test::ScreenHost;

class TestProfileScreens : public QObject
{
    Q_OBJECT

private:
    test::ProfileFixture f;
    QString shotDir;

    // The bindings run before the lookup, so that the registry has a controller to find. Call it
    // after signIn() when the signed-in form is wanted, as signedInTab() does.
    profile::ProfileTabController *tab()
    {
        profile::ProfileBindings::profileTab();
        return shell::ServiceRegistry::instance()->find<profile::ProfileTabController>();
    }

    // Judges the warnings gathered so far, which are those from loading the screen. A test whose
    // later steps could raise more has to look again, as pictureFromTheChooser() does at its end.
    static void check(const ScreenHost &host)
    {
        QVERIFY(host.window);
        QVERIFY(host.exposed);
        QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join(QLatin1Char('\n'))));
    }

    // An absent item yields "<missing name>" instead of an empty string, so a failed comparison
    // names the item and can't be mistaken for an item with empty text.
    static QString text(const ScreenHost &host, const QString &name)
    {
        QObject *item = host.find(name);
        return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(ui::installFonts());
        // Set before any screen is made, so every host in this program is laid out right to left,
        // which the city field's geometry check relies on.
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        shotDir = qEnvironmentVariable("PAGORA_SHOT_DIR");
        QVERIFY2(f.startStore(), "pagora-store did not start");
    }
    void init() { f.beginTest(); }
    void cleanup() { f.endTest(); }

    // Shared rows for the four tests that run in both themes. Qt Test pairs a slot with the
    // function of the same name plus "_data", so each of them needs its own small forwarder.
    void themes_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light-650") << false;
        QTest::newRow("dark-651") << true;
    }

    void signedOutTab_data() { themes_data(); }
    void signedOutTab()
    {
        QFETCH(bool, dark);
        ScreenHost host(QStringLiteral("ProfileTabScreen"), dark, tab());
        check(host);
        for (const char *part : {"profileBookPicture", "profileMotto", "profileLoginPhone", "profileLoginGoogle",
                                 "profileLoginApple", "profileRegisterPhone", "profileSupport", "profileAboutUs",
                                 "profileContactUs", "profileTerms"})
            QVERIFY2(host.shows(QLatin1String(part)), part);
        // The signed-in part must not be found at all, which is stricter than being hidden.
        QVERIFY(!host.find(QStringLiteral("profileSignedIn")));
        QCOMPARE(text(host, QStringLiteral("profileLoginPhone")), QStringLiteral("با شماره موبایل"));
        QCOMPARE(text(host, QStringLiteral("profileMotto")), shell::Translate::instance()->text(QStringLiteral("ShoAr")));
        host.shoot(shotDir, QStringLiteral("ProfileTab-signedout"), dark);
        // The clicks leave a toast and a pushed route behind, and one theme is enough to prove
        // them.
        if (!dark) {
            // Google only says it is coming; the phone entry opens the sign-in route.
            host.click(QStringLiteral("profileLoginGoogle"));
            QCOMPARE(f.toasts, QStringList{QStringLiteral("بزودی میاد! ")});
            host.click(QStringLiteral("profileLoginPhone"));
            QCOMPARE(f.currentRoute(), QStringLiteral("/Login"));
        }
    }

    void signedInTab_data() { themes_data(); }
    void signedInTab()
    {
        QFETCH(bool, dark);
        QVERIFY(f.signIn());
        profile::ProfileTabController *c = tab();
        ScreenHost host(QStringLiteral("ProfileTabScreen"), dark, c);
        check(host);
        // The first load has to finish before the next is started, so that the spinner seen below
        // belongs to the reload.
        QVERIFY(f.settle([&] { return c->extraState() == net::StateStatus::success; }));
        // While the figures load again, spinners take their place and the badge stays hidden.
        c->fetchProfileExtra();
        // Looked at directly after the call, without settling in between: once the answer is in,
        // the spinner is gone again.
        QVERIFY(host.shows(QStringLiteral("profileBooksSpinner")));
        QVERIFY(!host.shows(QStringLiteral("profileBooksValue")));
        QVERIFY(!host.shows(QStringLiteral("profileBasketBadge")));
        QVERIFY(f.settle([&] { return c->extraState() == net::StateStatus::success; }));
        QVERIFY(!host.shows(QStringLiteral("profileBooksSpinner")));
        QCOMPARE(text(host, QStringLiteral("profileBooksValue")), QStringLiteral("۳"));
        QCOMPARE(text(host, QStringLiteral("profileBarTitle")), QStringLiteral("پروفایل"));
        QCOMPARE(text(host, QStringLiteral("profileUserTitle")), c->userTitle());
        // The comparison above would also hold for two empty strings, so the title is required to
        // have content.
        QVERIFY(!c->userTitle().isEmpty());
        QCOMPARE(text(host, QStringLiteral("profilePhone")), QStringLiteral("۰۹۱۲۰۰۰۰۰۰۰"));
        // The rows slide in first.
        QTRY_COMPARE(host.item(QStringLiteral("profileMenuRow_exit"))->opacity(), 1.0);
        for (const char *part : {"profileAvatar", "profileEdit", "profilePhone", "profileMenuRow_settings",
                                 "profileMenuRow_orders", "profileMenuRow_basket", "profileMenuRow_bookmarks",
                                 "profileMenuRow_exit"})
            QVERIFY2(host.shows(QLatin1String(part)), part);
        // No version text on the desktop.
        QVERIFY(!host.shows(QStringLiteral("profileVersion")));
        host.shoot(shotDir, QStringLiteral("ProfileTab-signedin"), dark);
        if (!dark) {
            // The route changes, but the host goes on showing the tab, so the exit row can still
            // be clicked afterwards.
            host.click(QStringLiteral("profileMenuRow_settings"));
            QCOMPARE(f.currentRoute(), QStringLiteral("/Settings"));
            // "Exit" asks first.
            host.click(QStringLiteral("profileMenuRow_exit"));
            // The dialog reports "opened" only once its opening is complete, so the state is
            // polled, and the picture is taken after that.
            QTRY_VERIFY(host.find(QStringLiteral("profileExitDialog"))->property("opened").toBool());
            host.shoot(shotDir, QStringLiteral("ProfileTab-exitdialog"), dark);
        }
    }

    void editProfileScreen_data() { themes_data(); }
    void editProfileScreen()
    {
        QFETCH(bool, dark);
        QVERIFY(f.signIn());
        profile::ProfileBindings::editProfile();
        // The argument map is the one a route would carry. The cast gives null for any other type
        // of controller, which the next check catches.
        auto *editor = qobject_cast<profile::EditProfileControlles *>(
            profile::ProfileBindings::editProfileController({{QStringLiteral("index"), 1}}));
        QVERIFY(editor);
        ScreenHost host(QStringLiteral("EditProfileScreen"), dark, editor);
        check(host);
        // {"index": 1} shows the address tab.
        QCOMPARE(host.find(QStringLiteral("editProfilePages"))->property("currentIndex").toInt(), 1);
        // The address field has to appear and the personal field has to be hidden, so it is the
        // page that changed and not just the index.
        QTRY_VERIFY(host.shows(QStringLiteral("editProfilePostCode")));
        QVERIFY(!host.shows(QStringLiteral("editProfileFirstName")));
        QCOMPARE(text(host, QStringLiteral("editProfileUserTitle")), editor->userTitle());
        host.shoot(shotDir, QStringLiteral("EditProfile-address"), dark);
        // The city picker reads right to left: its text starts at the right edge, away from the
        // clear button at the left.
        QQuickItem *city = host.item(QStringLiteral("editProfileCityField"));
        QQuickItem *clear = host.item(QStringLiteral("editProfileCityClear"));
        QVERIFY(city && clear);
        // With no city chosen there would be no text whose start could be measured.
        QVERIFY(!editor->cityTitle().isEmpty());
        QRectF start;
        // Position 0 is the start of the text, and the rectangle is in the field's own
        // coordinates. In a field 400 wide, right-to-left text has to start beyond 300.
        QMetaObject::invokeMethod(city, "positionToRectangle", Q_RETURN_ARG(QRectF, start), Q_ARG(int, 0));
        QVERIFY2(start.x() > city->width() * 0.75, qPrintable(QString::number(start.x())));
        // Mapped into the field's coordinates, so that the button and the text start are measured
        // from the same edge. The button has to end left of the middle.
        const QRectF button = clear->mapRectToItem(city, QRectF(0, 0, clear->width(), clear->height()));
        QVERIFY(button.right() < city->width() / 2);
        // The tab click has to reach the controller at once, while the page itself may take a
        // moment to show.
        host.click(QStringLiteral("editProfileTab0"));
        QCOMPARE(editor->currentTab(), 0);
        QTRY_VERIFY(host.shows(QStringLiteral("editProfileFirstName")));
        host.shoot(shotDir, QStringLiteral("EditProfile-personal"), dark);
    }

    // At the client's first window size (680 x 900) the personal tab's fields and labels lie one
    // under the other: none covers another.
    void editProfileFieldsDoNotOverlap()
    {
        QVERIFY(f.signIn());
        profile::ProfileBindings::editProfile();
        auto *editor = qobject_cast<profile::EditProfileControlles *>(profile::ProfileBindings::editProfileController({}));
        QVERIFY(editor);
        ScreenHost host(QStringLiteral("EditProfileScreen"), false, editor, nullptr, 680, 900);
        check(host);
        QTRY_VERIFY(host.shows(QStringLiteral("editProfileFirstName")));
        // Positions are read only after this pause, so that movement still going on does not end
        // up in the measurements.
        f.drain(300);
        host.shoot(shotDir, QStringLiteral("EditProfile-personal-680"), false);
        QList<QPair<QString, QRectF>> parts;
        // Four names with two suffixes give eight rectangles, each in scene coordinates, because
        // the items may have different parents.
        for (const char *name : {"editProfileFirstName", "editProfileLastName", "editProfileEmail", "editProfilePhone"}) {
            for (const QString &suffix : {QStringLiteral("Label"), QStringLiteral("Field")}) {
                QQuickItem *item = host.item(QLatin1String(name) + suffix);
                QVERIFY2(item, qPrintable(QLatin1String(name) + suffix));
                parts.append({QLatin1String(name) + suffix, item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))});
            }
        }
        for (qsizetype i = 0; i < parts.size(); ++i) {
            // Starting at i + 1 compares each pair once and no part with itself: 8 * 7 / 2 = 28
            // pairs.
            for (qsizetype j = i + 1; j < parts.size(); ++j) {
                const QRectF common = parts[i].second.intersected(parts[j].second);
                // Touching edges and overlaps thinner than one pixel are let through, as rounding
                // can cause them. A common area of 200 by 0.5 passes, while 200 by 2 fails and
                // names both parts.
                QVERIFY2(common.isEmpty() || common.width() < 1 || common.height() < 1,
                         qPrintable(parts[i].first + QStringLiteral(" covers ") + parts[j].first));
            }
        }
    }

    // The gallery of the picture sheet opens the client's chooser: a picture chosen there by
    // mouse is sent to the service and becomes the profile's picture.
    void pictureFromTheChooser()
    {
        // The folder is deleted with this object, so it has to live until the upload is over. It
        // holds a single file, which is why row 0 must be me.png.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(folder.filePath(QStringLiteral("me.png"))));
        QVERIFY(f.signIn());
        profile::ProfileBindings::editProfile();
        auto *editor = qobject_cast<profile::EditProfileControlles *>(profile::ProfileBindings::editProfileController({}));
        QVERIFY(editor);
        ScreenHost host(QStringLiteral("EditProfileScreen"), false, editor);
        check(host);
        QTRY_VERIFY(host.shows(QStringLiteral("editProfileAvatar")));
        QObject *chooser = host.find(QStringLiteral("editProfilePictureChooser"));
        QVERIFY(chooser);
        // The folder is set before the chooser opens, so the listing starts in the temporary
        // folder and not in one belonging to the machine.
        chooser->setProperty("currentFolder", QUrl::fromLocalFile(folder.path()));
        host.click(QStringLiteral("editProfileAvatar"));
        // Pressed once the sheet has come up, as a user sees it still.
        QTRY_VERIFY(host.find(QStringLiteral("editProfilePictureSheet"))->property("opened").toBool());
        host.click(QStringLiteral("editProfileGallery"));
        // Two waits are needed: the chooser has to be open, and its rows have to be filled before
        // one can be clicked.
        QTRY_VERIFY(chooser->property("opened").toBool());
        QTRY_VERIFY(host.shows(QStringLiteral("fileChooserRow0")));
        QCOMPARE(host.find(QStringLiteral("fileChooserRow0"))->property("fileName").toString(), QStringLiteral("me.png"));
        host.shoot(shotDir, QStringLiteral("EditProfile-chooser"), false);
        host.click(QStringLiteral("fileChooserRow0"));
        // Clicking the row only selects the file, and the accept button confirms it.
        host.click(QStringLiteral("fileChooserAccept"));
        QTRY_VERIFY(!chooser->property("visible").toBool());
        // The picked picture is polled because it may be set some time after the chooser has
        // closed. The stored path is read only after that.
        QTRY_COMPARE(editor->pickedPicture(), QUrl::fromLocalFile(folder.filePath(QStringLiteral("me.png"))));
        // The service's answer names the stored picture.
        QVERIFY(!editor->property("imagePath").toString().isEmpty());
        // Covers the sheet, the chooser and the upload, which came after the first check().
        QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join(QLatin1Char('\n'))));
    }

    void settingsScreen_data() { themes_data(); }
    void settingsScreen()
    {
        QFETCH(bool, dark);
        // The controller comes from the registry, so the theme set here is the one the whole
        // client uses. The test counts on starting light: a single changeTheme() makes the dark
        // row dark.
        shell::SettingController *settings = shell::ServiceRegistry::instance()->find<shell::SettingController>();
        if (dark)
            settings->changeTheme();
        ScreenHost host(QStringLiteral("SettingScreen"), dark, settings, settings);
        check(host);
        for (const char *part : {"settingTitle", "settingThemeButton", "settingEditProfile", "settingAboutUs",
                                 "settingContactUs", "settingSupport", "settingTerms", "settingReFactor",
                                 "settingNotifications", "settingEmails", "settingLanguage"})
            QVERIFY2(host.shows(QLatin1String(part)), part);
        QCOMPARE(text(host, QStringLiteral("settingLanguageTrailing")), QStringLiteral("فارسی"));
        QVERIFY(host.find(QStringLiteral("settingNotificationsSwitch"))->property("checked").toBool());
        QVERIFY(!host.find(QStringLiteral("settingEmailsSwitch"))->property("checked").toBool());
        host.shoot(shotDir, QStringLiteral("Settings"), dark);

        // The switches only say "soon" and stay as they were.
        host.click(QStringLiteral("settingEmailsSwitch"));
        QVERIFY(!host.find(QStringLiteral("settingEmailsSwitch"))->property("checked").toBool());
        QCOMPARE(f.toasts, QStringList{QStringLiteral("بزودی... ")});

        // The moon turns every view to the other theme: the page's own background changes.
        const QRgb before = host.window->grabWindow().pixel(5, 400);
        host.click(QStringLiteral("settingThemeButton"));
        QCOMPARE(settings->isDark(), !dark);
        const QRgb after = host.window->grabWindow().pixel(5, 400);
        QVERIFY(before != after);
        // A gray value below 128 counts as dark. The light row must end below it, and the dark row
        // at 128 or above.
        QCOMPARE(qGray(after) < 128, !dark);
        host.shoot(shotDir, QStringLiteral("Settings-toggled"), dark);

        // Deleting the stored books asks first.
        host.click(QStringLiteral("settingReFactor"));
        // The test stops at the question and never confirms, so nothing is deleted.
        QTRY_VERIFY(host.find(QStringLiteral("settingReFactorDialog"))->property("opened").toBool());
        QCOMPARE(host.find(QStringLiteral("settingReFactorDialog"))->property("title").toString(),
                 shell::Translate::instance()->text(QStringLiteral("DeleteBookCach")));
    }
};

#include "support/QmlTestMain.h"
// The test class is declared in a .cpp file, so its moc output has to be included here, after the
// class.
PAGORA_TEST_MAIN(TestProfileScreens)
#include "tst_profile_screens.moc"
