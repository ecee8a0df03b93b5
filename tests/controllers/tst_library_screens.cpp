// The home screen and the library tab drawn offscreen against pagora-store, in both themes at 650
// and 651 wide: the parts a user needs are there, taps reach the controllers, and a picture of each
// is kept (in $PAGORA_SHOT_DIR when set) for a look by eye.

#include "screen_host.h"
#include "tst_library_support.h"

#include "features/home/TabBarController.h"
#include "net/ServiceContext.h"
#include "shell/ConnectionController.h"
#include "shell/RouteArgs.h"
#include "shell/ToastModel.h"
#include "support/MiniHttpServer.h"
#include "ui/cpp/Fonts.h"

#include <QQmlApplicationEngine>
#include <QSignalSpy>
#include <QQmlComponent>
#include <QTextLayout>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

// Refers to the statically linked QML modules by name so the linker keeps them. In a static build
// without these lines, the screens' imports of these modules fail when the QML is loaded.
Q_IMPORT_QML_PLUGIN(Pagora_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_UiPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_FeaturesPlugin)

using namespace pagora;
using library::LibraryController;

using test::ScreenHost;

// One fixture serves the whole run. Tests set their state up through it (signing in, opening the
// library, moving the service away), then put a screen on top with a ScreenHost and check both
// what is drawn and what the controller or route became. Helpers that use QVERIFY return only from
// themselves on failure, so the calling test goes on with the failure already recorded.
class TestLibraryScreens : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests, started once in initTestCase and bracketed around each run by init and
    // cleanup.
    test::LibraryFixture f;
    // Empty means no pictures are kept, and shoot then returns before its wait.
    QString shotDir;

    // Writes names such as library-grid-dark-651.png, so the same view in another theme or width
    // does not overwrite it. The directory has to exist already, since saving an image does not
    // create one and the check would fail.
    void shoot(const ScreenHost &host, const QString &name, bool dark, int width)
    {
        if (shotDir.isEmpty())
            return;
        // Let the cells' entrance animations finish before the picture.
        QTest::qWait(700);
        const QString file = QStringLiteral("%1/%2-%3-%4.png")
                                 .arg(shotDir, name, dark ? QStringLiteral("dark") : QStringLiteral("light"))
                                 .arg(width);
        QVERIFY(host.window->grabWindow().save(file));
    }

    // A service that went away: the address of a port that no longer takes connections.
    static QString goneService()
    {
        // A real server is started first so that the address is well formed and its port was
        // really in use. An empty string comes back if it could not start.
        test::MiniHttpServer gone;
        if (!gone.start())
            return {};
        gone.goAway();
        return gone.baseUrl();
    }

    // Both helpers only change the address held by the process-wide context. The fixture's store
    // keeps running throughout, so coming back just means pointing at it again with its data
    // intact.
    void serviceGoes() { QVERIFY(net::ServiceContext::instance().setBaseAddress(goneService())); }
    void serviceComesBack() { QVERIFY(net::ServiceContext::instance().setBaseAddress(f.store->baseUrl())); }

    // Needs an AccountController in the registry already, since the result of find is used
    // directly.
    shell::ConnectionController *connection() const
    {
        return shell::ServiceRegistry::instance()->find<shell::AccountController>()->connectionStat();
    }

    // The transient message the press brings, once the one before has had its time.
    QString toastAfter(const std::function<void()> &press)
    {
        // Moves the fixture's timers just past a toast's lifetime, so an earlier message cannot
        // still be showing when the press comes.
        f.timers->advance(shell::ToastModel::kDurationMs + 100);
        // Counting messages rather than comparing texts means that the same message shown twice in
        // a row still counts as new.
        const qsizetype before = f.toasts.size();
        press();
        // If nothing arrives within 5 seconds, the placeholder text is returned, so the caller's
        // comparison fails and prints a readable reason.
        if (!f.waitFor([&] { return f.toasts.size() > before; }, 5000))
            return QStringLiteral("(no message)");
        return f.toasts.last().trimmed();
    }

    // A finger pulling the item's middle down by `by` pixels and letting go.
    static void pullDown(const ScreenHost &host, QQuickItem *item, int by)
    {
        // Starts a third of the way down the item, centred across it, in scene coordinates because
        // the events are sent to the window.
        const QPoint from = item->mapToScene(QPointF(item->width() / 2, item->height() / 3)).toPoint();
        QTest::mousePress(host.window, Qt::LeftButton, Qt::NoModifier, from);
        // The drag goes in small steps because a flickable takes over a press only after the
        // pointer has moved past a threshold. Multiplying before dividing makes the last step land
        // exactly on the target: for 260 the offsets run 21, 43, 65 and so on up to 260.
        for (int i = 1; i <= 12; ++i)
            QTest::mouseMove(host.window, from + QPoint(0, by * i / 12), 16);
        QTest::mouseRelease(host.window, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, by), 16);
    }

private slots:
    void initTestCase()
    {
        // Fonts and layout direction apply to the whole application, so they are set before any
        // screen is created.
        QVERIFY(ui::installFonts());
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        shotDir = qEnvironmentVariable("PAGORA_SHOT_DIR");
        QVERIFY(f.start());
    }

    // Qt Test calls these around every data row, not just every test function, so no row inherits
    // the state of the one before.
    void init() { f.beginTest(); }
    void cleanup() { f.endTest(); }

    // An ended rental's days in a right-to-left line: the minus stands in front of (left of) the
    // digits, as a signed number is read, not after them.
    void endedRentalDays_data()
    {
        // The sign is left out of the digits column because only the number is expected at the end
        // of the text; the minus is checked by its drawn position.
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("digits");
        QTest::newRow("ended yesterday") << -1 << QStringLiteral("1");
        QTest::newRow("ended 12 days ago") << -12 << QStringLiteral("12");
        QTest::newRow("3 days left") << 3 << QStringLiteral("3");
    }
    void endedRentalDays()
    {
        QFETCH(int, days);
        QFETCH(QString, digits);
        ScreenHost host(QStringLiteral("ExpireDate"), false, nullptr);
        QVERIFY(host.exposed);
        QTRY_VERIFY(host.item(QStringLiteral("expireDate")));
        // The component is driven by its property alone, with no controller behind it, and its
        // text is read back after the change.
        host.item(QStringLiteral("expireDate"))->setProperty("days", days);
        QQuickItem *shown = host.item(QStringLiteral("expireDays"));
        QVERIFY(shown);
        const QString text = shown->property("text").toString();
        // This checks the stored order of the characters only. The order on screen is decided by
        // bidirectional layout, which is why the text is laid out below.
        QVERIFY(text.endsWith(digits));
        // Laid out as the screen lays it out, in a right-to-left line.
        QTextLayout layout(text, shown->property("font").value<QFont>());
        QTextOption option;
        // The base direction is what makes the test meaningful: in a right-to-left paragraph, a
        // plain minus before digits takes the paragraph's direction and is drawn to their right.
        option.setTextDirection(Qt::RightToLeft);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        // Wide enough to keep the whole text on one line, so positions can be compared by x alone.
        line.setLineWidth(1000);
        layout.endLayout();
        // The middle of a character is the mean of its two edges, which holds whichever way it
        // runs: edges at 10 and 18, in either order, give 14.
        const auto centre = [&](int at) { return (line.cursorToX(at) + line.cursorToX(at + 1)) / 2; };
        // The minus is searched for rather than assumed to come first in the text. The result is
        // -1 when there is none.
        const int minus = int(text.indexOf(u'-'));
        // A minus has to appear exactly when the days are negative, so the row with 3 days left
        // also fails if a sign turns up.
        QCOMPARE(minus >= 0, days < 0);
        if (minus >= 0) {
            // Each character after the minus must be drawn to its right; for -12 that means both
            // the 1 and the 2.
            for (int at = minus + 1; at < text.size(); ++at)
                QVERIFY2(centre(minus) < centre(at), qPrintable(QStringLiteral("the minus is right of digit %1").arg(at)));
            // The digits keep their order: the number reads as it is.
            QVERIFY(centre(int(text.size()) - digits.size()) < centre(int(text.size()) - 1) || digits.size() == 1);
        }
        QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join(QLatin1Char('\n'))));
    }

    void library_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        // The two widths sit on either side of the point where the grid gains a column, which
        // gives four rows named like dark-651.
        for (const bool dark : {false, true}) {
            for (const int width : {650, 651})
                QTest::newRow(qPrintable(QStringLiteral("%1-%2").arg(dark ? "dark" : "light").arg(width))) << dark << width;
        }
    }

    void library()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        f.signIn();
        LibraryController *library = f.openLibrary();
        QVERIFY(f.loaded());
        // One book stored, one partly stored and paused, one being fetched.
        library->storer()->setBatchSize(4);
        library->initDownload(library->books()->books().at(0));
        QVERIFY(f.storedUntilIdle(library->books()->books().at(0).bookToken()));
        // Created only after the first book is finished, so it counts the progress of the second
        // book alone.
        QSignalSpy batches(library->storer(), &library::BookStorer::progressed);
        library->initDownload(library->books()->books().at(1));
        // Two progress signals prove that part of the book has been stored before it is paused.
        QVERIFY(f.settle([&] { return batches.size() >= 2; }));
        library->pauseDownload(library->books()->books().at(1));
        // Pausing may leave work under way, so the storer is left to go idle before the next
        // download starts.
        QVERIFY(f.storedUntilIdle(library->books()->books().at(1).bookToken()));
        // Slows the download so that the third book is still being fetched while the screen is
        // checked and pictured.
        QVERIFY(f.store->slowBody(QStringLiteral("/api/zip/download"), 200, 1024));
        library->initDownload(library->books()->books().at(2));
        const QString fetching = library->books()->books().at(2).bookToken();
        QVERIFY(f.dl(fetching).apiIsDownloading);

        ScreenHost host(QStringLiteral("LibraryTabScreen"), dark, library, nullptr, width);
        QVERIFY(host.window);
        QVERIFY(host.exposed);
        // The delete buttons belong to the two books with something stored, while the third still
        // shows its download button.
        for (const char *part : {"libraryGrid", "gridOrListSwitch", "readButton0", "downloadButton0", "deleteButton0",
                                 "deleteButton1", "downloadButton2"})
            QVERIFY2(host.find(QLatin1String(part)), part);
        QVERIFY(host.item(QStringLiteral("deleteButton0"))->isVisible());
        // The cells share the width less 20 pixels: 650 gives 630 / 3 = 210, and 651 gives 631 / 4
        // = 157.75.
        QVERIFY(host.item(QStringLiteral("libraryGrid"))->isVisible());
        // 650 wide: 3 columns; 651: 4.
        QCOMPARE(host.item(QStringLiteral("libraryGridItem0"))->width(),
                 (width - 20.0) / (width > 650 ? 4 : 3));
        shoot(host, QStringLiteral("library-grid"), dark, width);

        host.click(QStringLiteral("listModeButton"));
        QVERIFY(!library->isGrid());
        // The mode changes at once but the view follows later, so the item is looked up again on
        // each try and tested for null before its visibility is read.
        QTRY_VERIFY(host.item(QStringLiteral("libraryList")) && host.item(QStringLiteral("libraryList"))->isVisible());
        QVERIFY(host.find(QStringLiteral("libraryListRow1")));
        QVERIFY(host.find(QStringLiteral("expireDate")));
        shoot(host, QStringLiteral("library-list"), dark, width);
        host.click(QStringLiteral("gridModeButton"));
        QVERIFY(library->isGrid());

        // The delete button asks first.
        host.click(QStringLiteral("deleteButton0"));
        // Waits for the dialog to be fully open before the picture and the tap on cancel.
        QTRY_VERIFY(host.find(QStringLiteral("deleteBookDialog"))->property("opened").toBool());
        shoot(host, QStringLiteral("library-delete"), dark, width);
        host.click(QStringLiteral("deleteBookCancel"));
        QTRY_VERIFY(!host.find(QStringLiteral("deleteBookDialog"))->property("visible").toBool());
        QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join(QLatin1Char('\n'))));
        // The slowed download is still running here, so it is paused and the slowdown lifted
        // before the row ends.
        library->pauseDownload(library->books()->books().at(2));
        f.store->clearFaults();
    }

    void theServiceGoesMidSession()
    {
        f.signIn();
        LibraryController *library = f.openLibrary();
        QVERIFY(f.loaded());
        QVERIFY(library->isConnected());
        ScreenHost host(QStringLiteral("LibraryTabScreen"), false, library, nullptr, 650);
        QVERIFY(host.exposed);
        QTRY_VERIFY(host.find(QStringLiteral("downloadButton0")));
        // Comes after the screen has loaded with a connection, so the library still believes it is
        // connected when the first press is made.
        serviceGoes();

        // Storing a book needs the service: the first press finds it gone and says so.
        QCOMPARE(toastAfter([&] { host.click(QStringLiteral("downloadButton0")); }), LibraryController::offlineMessage());
        QVERIFY(!connection()->isConnected());
        // The failed attempt has to finish first, so that the next press is a new request made
        // with the connection known to be lost.
        QVERIFY(f.storedUntilIdle(library->books()->books().at(0).bookToken()));
        QCOMPARE(toastAfter([&] { host.click(QStringLiteral("downloadButton0")); }), LibraryController::offlineMessage());
        // A book with nothing stored does not open; its read button is dimmed.
        QTRY_COMPARE(host.item(QStringLiteral("readButton0"))->opacity(), 0.7);
        QCOMPARE(toastAfter([&] { host.click(QStringLiteral("readButton0")); }), LibraryController::notStoredMessage());
        // The list's rows ask for a connection.
        host.click(QStringLiteral("listModeButton"));
        QTRY_VERIFY(host.item(QStringLiteral("libraryListRow0")) && host.item(QStringLiteral("libraryListRow0"))->isVisible());
        QCOMPARE(toastAfter([&] { host.click(QStringLiteral("libraryListRow0")); }),
                 LibraryController::listNeedsConnectionMessage());
        // The row gave its message and did not also navigate.
        QVERIFY(f.currentRoute() != QStringLiteral("/Reader"));

        // Back: the library knows it within a few seconds, and the row opens the book.
        serviceComesBack();
        // Nothing is pressed while waiting; three probe intervals leave room for a probe that was
        // due just before the service returned.
        QVERIFY(f.waitFor([&] { return library->isConnected(); }, 3 * shell::ConnectionController::kProbeIntervalMs));
        host.click(QStringLiteral("libraryListRow0"));
        QCOMPARE(f.currentRoute(), QStringLiteral("/Reader"));
        QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join(QLatin1Char('\n'))));
    }

    void anEmptyLibraryTakesThePull()
    {
        // A first load without the service: nothing kept, nothing fetched, the empty view.
        f.signIn();
        // Has to come before the library is opened, since opening starts the first load.
        serviceGoes();
        LibraryController *library = f.openLibrary();
        ScreenHost host(QStringLiteral("LibraryTabScreen"), true, library, nullptr, 651);
        QVERIFY(host.exposed);
        QVERIFY(f.loaded());
        QCOMPARE(library->loadState(), LibraryController::LoadState::Empty);
        QTRY_VERIFY(host.shows(QStringLiteral("libraryEmptyView")));
        shoot(host, QStringLiteral("library-empty-offline"), true, 651);

        // The service is back; pulling the empty view down fetches the books.
        serviceComesBack();
        pullDown(host, host.item(QStringLiteral("libraryEmptyView")), 260);
        // The refresh waits kRefreshDelayMs before it is done, so the limit is that delay plus 3
        // seconds for the request itself.
        QVERIFY(f.waitFor([&] { return library->loadState() == LibraryController::LoadState::Success; },
                          LibraryController::kRefreshDelayMs + 3000));
        QTRY_VERIFY(host.shows(QStringLiteral("libraryGrid")));
        QTRY_VERIFY(host.find(QStringLiteral("libraryGridItem0")));
        QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join(QLatin1Char('\n'))));
    }

    void signedOut()
    {
        // No sign-in takes place here. The library is closed at the end of each pass so that the
        // second theme opens it afresh.
        for (const bool dark : {false, true}) {
            LibraryController *library = f.openLibrary();
            ScreenHost host(QStringLiteral("LibraryTabScreen"), dark, library, nullptr, dark ? 651 : 650);
            QVERIFY(host.exposed);
            QVERIFY(host.item(QStringLiteral("librarySignedOut"))->isVisible());
            QVERIFY(host.item(QStringLiteral("libraryLoginButton"))->isVisible());
            shoot(host, QStringLiteral("library-signed-out"), dark, dark ? 651 : 650);
            host.click(QStringLiteral("libraryLoginButton"));
            QCOMPARE(f.currentRoute(), QStringLiteral("/Login"));
            QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join(QLatin1Char('\n'))));
            f.closeLibrary();
        }
    }

    void offlineBadge()
    {
        // The client starts without its service: the home opens on the library, and the
        // library's first request finds the service gone.
        f.signIn();
        serviceGoes();
        shell::Navigator::instance()->pushNamedAndRemoveUntil(QStringLiteral("/Home"), {},
                                                              {{shell::RouteArgs::offline, true}});
        auto *home = shell::ServiceRegistry::instance()->find<home::TabBarController>();
        QVERIFY(home);
        ScreenHost host(QStringLiteral("TabBarScreen"), false, home, nullptr, 650);
        QVERIFY(host.exposed);
        QQuickItem *badge = host.item(QStringLiteral("offlineBadge"));
        QVERIFY(badge);
        // The badge is moved rather than hidden: it rests at y 60 when shown and at -100 when
        // gone. The retries allow for its slide.
        QTRY_COMPARE(badge->y(), 60.0);
        // Its y is relative to its parent, so the scene position is checked too, to be sure that
        // it is really inside the window.
        QVERIFY(badge->mapToScene(QPointF(0, 0)).y() >= 0);
        shoot(host, QStringLiteral("home-offline"), false, 650);
        // The service comes back: the badge leaves within a few seconds without anything asked.
        serviceComesBack();
        QVERIFY(f.waitFor([&] { return home->isConnected(); }, 3 * shell::ConnectionController::kProbeIntervalMs));
        QTRY_COMPARE(badge->y(), -100.0);
        QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join(QLatin1Char('\n'))));
    }

    void home_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("light signed in") << false << true;
        QTest::newRow("dark signed in") << true << true;
        QTest::newRow("light signed out") << false << false;
        QTest::newRow("dark signed out") << true << false;
    }

    void home()
    {
        QFETCH(bool, dark);
        QFETCH(bool, signedIn);
        if (signedIn)
            f.signIn();
        // The offline argument is used here only to make the home open on the library tab; the
        // service itself stays reachable.
        shell::Navigator::instance()->pushNamedAndRemoveUntil(QStringLiteral("/Home"), {},
                                                              {{shell::RouteArgs::offline, signedIn}});
        auto *home = shell::ServiceRegistry::instance()->find<home::TabBarController>();
        QVERIFY(home);
        int quits = 0;
        // Counts requests to quit instead of letting one end the test process.
        home->setQuitHandler([&quits] { ++quits; });
        const int width = dark ? 651 : 650;
        ScreenHost host(QStringLiteral("TabBarScreen"), dark, home, nullptr, width);
        QVERIFY(host.exposed);
        for (const char *part : {"homeTopBand", "homeTitle", "homeTab0", "homeTab1", "homeTab2", "libraryTabStack",
                                 "offlineBadge", "goTopButton"})
            QVERIFY2(host.find(QLatin1String(part)), part);
        // Only the signed-in rows check the starting tab, its grid and the title.
        if (signedIn) {
            QCOMPARE(home->currentIndex(), 1);
            QTRY_VERIFY(host.find(QStringLiteral("libraryGrid")) && host.item(QStringLiteral("libraryGrid"))->isVisible());
            QCOMPARE(host.find(QStringLiteral("homeTitle"))->property("text").toString(), QStringLiteral("کتابخانه"));
        }
        shoot(host, signedIn ? QStringLiteral("home-library") : QStringLiteral("home-profile"), dark, width);
        // Tapping the library tab shows it; back returns to the first tab.
        host.click(QStringLiteral("homeTab1"));
        QCOMPARE(home->currentIndex(), 1);
        // Back from tab 1 must go to tab 0 and stop there. The quit count of 0 shows that the same
        // key press did not also leave the app.
        QTest::keyClick(host.window, Qt::Key_Back);
        QCOMPARE(home->currentIndex(), 0);
        QCOMPARE(quits, 0);
        QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join(QLatin1Char('\n'))));
    }
};

#include "support/QmlTestMain.h"
// The class is declared in a .cpp file, so the moc output included after this line is needed for
// its slots to be found and the program to link.
PAGORA_TEST_MAIN(TestLibraryScreens)
#include "tst_library_screens.moc"
