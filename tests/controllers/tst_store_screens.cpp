// The store's screens drawn offscreen against pagora-store, light at 650 and dark at 651 wide: the
// search bar with results, a book's page, its buy sheet and the bookmarked books. Each shows what
// a user needs and is kept as a picture (in $PAGORA_SHOT_DIR when set) for a look by eye.

#include "screen_host.h"
#include "tst_store_support.h"

#include "features/bookmark/BookmarkController.h"
#include "features/bookspage/BooksPageController.h"
#include "features/bookspage/BuyOptionsModel.h"
#include "features/search/SearchController.h"
#include "features/search/SearchResultsModel.h"
#include "ui/cpp/Fonts.h"

#include <QScopeGuard>
#include <QtQml/qqmlextensionplugin.h>

// A QML module in a static library is linked in only when its plugin is referenced, so these
// imports keep the shell, ui and features modules available to the screens loaded below.
Q_IMPORT_QML_PLUGIN(Pagora_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_UiPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_FeaturesPlugin)

using namespace pagora;
using test::ScreenHost;

// Each test brings a real controller to a known state against the running store, then gives it to
// a ScreenHost that draws the named screen. Items are found by objectName, so renaming one in QML
// breaks the lookup here. Pictures are taken once the checks on that state have passed, and the
// host's collected QML warnings are checked last so that they cover the whole test.
class TestStoreScreens : public QObject
{
    Q_OBJECT

private:
    // One fixture serves all the tests: the store process starts once in initTestCase, while
    // beginTest and endTest run around each test. Its timers are advanced by hand, so delays
    // driven by them pass without real waiting.
    test::StoreFixture f;
    // Empty when the variable is unset; the checks still run, and only the pictures are left out.
    QString shotDir;

    // A book of the catalogue the demo account does not own, so the page offers to buy it.
    QJsonObject bookNotOwned()
    {
        // A library entry wraps its book, so the token is read from the nested "book" object,
        // while a catalogue entry carries the token at its top level.
        QStringList owned;
        for (const QJsonValue &entry : f.library())
            owned.append(entry.toObject().value(QStringLiteral("book")).toObject().value(QStringLiteral("token")).toString());
        for (const QJsonObject &book : f.catalogue()) {
            if (!owned.contains(book.value(QStringLiteral("token")).toString()))
                return book;
        }
        // An empty object means every catalogue book is owned. Callers check isEmpty() first, so
        // that case fails there and not later on a page opened with an empty token.
        return {};
    }

    // The wait is in real time, because the QML animations do not run on the fixture's timers.
    // Call it after the state to be pictured has been verified.
    void shoot(const ScreenHost &host, const QString &name, bool dark)
    {
        // Returning before the wait keeps a run without pictures from spending 700 ms on each one.
        if (shotDir.isEmpty())
            return;
        // Covers fade in over half a second; entrance animations are shorter.
        QTest::qWait(700);
        host.shoot(shotDir, name, dark);
    }

    // The rows carry only the theme. The width in a row's name is not a column: tests using these
    // rows leave ScreenHost's width argument out, so changing the name alone changes no size.
    static void themes()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light-650") << false;
        QTest::newRow("dark-651") << true;
    }

private slots:
    // A failed check here makes Qt Test skip the test functions, so none of them runs without
    // fonts or a store. The image base is set after the start because it uses the address of the
    // running store.
    void initTestCase()
    {
        QVERIFY(ui::installFonts());
        // The direction is set for the whole application, before any host exists, so every screen
        // in this class is laid out from right to left.
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        shotDir = qEnvironmentVariable("PAGORA_SHOT_DIR");
        QVERIFY2(f.start(), "pagora-store did not start");
        net::ServiceContext::instance().setImageBase(f.store->baseUrl());
    }
    void init() { f.beginTest(); }
    void cleanup() { f.endTest(); }

    void searchWithResults_data() { themes(); }
    void searchWithResults()
    {
        QFETCH(bool, dark);
        // On an empty catalogue value(0) gives an empty object, so the title and the word are
        // empty too and the length check below stops the test.
        const QString title = f.catalogue().value(0).value(QStringLiteral("title")).toString();
        // Takes the part before the first space: a title "Red Fox" would give "Red". Searching for
        // a word of a real title is what guarantees at least one result.
        const QString word = title.section(QLatin1Char(' '), 0, 0);
        QVERIFY(word.size() >= 2);
        search::SearchController search;
        search.runInit();
        ScreenHost host(QStringLiteral("StoreSearchBar"), dark, &search);
        QVERIFY(host.exposed);
        search.setSearchFocus(true);
        search.setText(word);
        // Moves the fixture's timers past the 500 ms typing delay, so the request goes out now.
        // The answer still comes from a real process, hence the settle on the result count that
        // follows.
        f.timers->advance(500);
        QVERIFY(f.settle([&] { return search.results()->count() > 0; }));
        QTRY_VERIFY(host.shows(QStringLiteral("searchPanel")));
        QVERIFY(!host.shows(QStringLiteral("searchNotFound")));
        QVERIFY(host.find(QStringLiteral("searchField"))->property("text").toString() == word);
        // The first result's cover comes from the service (1: Image.Ready).
        QTRY_VERIFY(host.item(QStringLiteral("searchRowCover")));
        // Looked up again after the wait, since the row's delegate exists only once the view has
        // built it. The image is then searched for inside this cover, so another row's image
        // cannot satisfy the check.
        QQuickItem *cover = host.item(QStringLiteral("searchRowCover"));
        QObject *image = ScreenHost::findIn(cover, QStringLiteral("cachImage"));
        QVERIFY(image);
        // The cover is loaded over HTTP, so this wait is given 10 seconds in place of the default
        // QTRY timeout.
        QTRY_COMPARE_WITH_TIMEOUT(image->property("status").toInt(), 1, 10000);
        shoot(host, QStringLiteral("store-search"), dark);
        QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join(QLatin1Char('\n'))));
    }

    void bookPageAndBuySheet_data() { themes(); }
    // The controller loads the book before the host is made, so the screen is drawn from fetched
    // data. The main button is then clicked as a user would click it, and the sheet's rows are
    // checked against the controller's own option model.
    void bookPageAndBuySheet()
    {
        QFETCH(bool, dark);
        // The book must be one the account lacks; for an owned book the page would have no
        // purchase to offer and the sheet could not be expected.
        const QJsonObject book = bookNotOwned();
        QVERIFY(!book.isEmpty());
        bookspage::BooksPageController page;
        page.open({{QStringLiteral("token"), book.value(QStringLiteral("token")).toString()}});
        QVERIFY(f.settle([&] { return page.fetchedOnce(); }));
        ScreenHost host(QStringLiteral("BooksPageScreen"), dark, &page);
        QVERIFY(host.exposed);
        QTRY_VERIFY(host.shows(QStringLiteral("booksPageBody")));
        QCOMPARE(host.find(QStringLiteral("booksPageTitle"))->property("text").toString(),
                 book.value(QStringLiteral("title")).toString());
        QVERIFY(host.shows(QStringLiteral("mainButton")));
        shoot(host, QStringLiteral("store-book-page"), dark);

        host.click(QStringLiteral("mainButton"));
        QTRY_VERIFY(host.find(QStringLiteral("buyOptionsSheet"))->property("opened").toBool());
        // The sheet lives in the window's overlay: its rows are found from its own content.
        QVERIFY(page.buyOptions()->rowCount() > 0);
        // The row's objectName ends in the option's value, not its position: if the first option
        // had the value 3, the item looked for would be "buyOption_3".
        const int first = page.buyOptions()->index(0).data(bookspage::BuyOptionsModel::OptionRole).toInt();
        auto *content = host.find(QStringLiteral("buyOptionsSheet"))->property("contentItem").value<QQuickItem *>();
        QVERIFY(content);
        // A missing row gives a null pointer here, which the next check tests before it reads
        // visibility and height.
        QQuickItem *row = qobject_cast<QQuickItem *>(ScreenHost::findIn(content, QStringLiteral("buyOption_%1").arg(first)));
        QVERIFY(row && row->isVisible() && row->height() > 0);
        shoot(host, QStringLiteral("store-buy-sheet"), dark);
        QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join(QLatin1Char('\n'))));
    }

    // Crosses both themes with both widths. Unlike themes(), the width is a real column, which the
    // test hands to ScreenHost.
    static void themesAndWidths()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        QTest::newRow("light-650") << false << 650;
        QTest::newRow("light-651") << false << 651;
        QTest::newRow("dark-650") << true << 650;
        QTest::newRow("dark-651") << true << 651;
    }

    // "مشاهده" on a book of several authors: the sheet rises with one row per author, all of it
    // inside the window.
    void authorsSheetShowsEveryAuthor_data() { themesAndWidths(); }
    void authorsSheetShowsEveryAuthor()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        QJsonObject book;
        // The number of authors is read from each book's details, so candidates are fetched one at
        // a time until the first with two or more. If there is none, book stays empty and the
        // check after the loop reports it.
        for (const QJsonObject &candidate : f.catalogue()) {
            const QJsonObject details = f.fetch("/api/books/" + candidate.value("token").toString()).object();
            if (details.value("authors").toArray().size() >= 2) {
                book = details;
                break;
            }
        }
        QVERIFY2(!book.isEmpty(), "the catalogue has a book of two authors");
        const QJsonArray authors = book.value("authors").toArray();
        bookspage::BooksPageController page;
        page.open({{QStringLiteral("token"), book.value(QStringLiteral("token")).toString()}});
        QVERIFY(f.settle([&] { return page.fetchedOnce(); }));
        ScreenHost host(QStringLiteral("BooksPageScreen"), dark, &page, nullptr, width);
        QVERIFY(host.exposed);
        QTRY_VERIFY(host.shows(QStringLiteral("booksPageBody")));
        // The authors row of the facts card.
        QQuickItem *row = nullptr;
        // The row is recognised by its value's text and not by a fixed index, so its place among
        // the facts may change. Indices 0 to 8 are tried, and one without an item or a value is
        // passed over.
        for (int i = 0; i < 9 && !row; ++i) {
            QQuickItem *fact = host.item(QStringLiteral("fact_%1").arg(i));
            QQuickItem *value = fact ? qobject_cast<QQuickItem *>(ScreenHost::findIn(fact, QStringLiteral("factValue"))) : nullptr;
            if (value && value->property("text").toString() == QStringLiteral("مشاهده"))
                row = fact;
        }
        QVERIFY(row);
        // The click below goes to a point in the window, so the row's bottom edge must first lie
        // above the window's lower edge.
        QTRY_VERIFY(row->mapToScene(QPointF(0, row->height())).y() < host.window->height());
        // The header's orange, to compare with it under the sheet's veil.
        const QPoint headerSpot(width / 2, 330);
        // Waits until the header is fully opaque; a colour taken during a fade would be a poor
        // base for the comparison after the sheet opens.
        QTRY_VERIFY(host.item(QStringLiteral("booksPageHeader"))->opacity() == 1.0);
        const QColor headerBefore = host.window->grabWindow().pixelColor(headerSpot);
        // Sends the click to the window at the row's centre in scene coordinates, so it passes
        // through the normal item delivery, including anything lying on top.
        QTest::mouseClick(host.window, Qt::LeftButton, {}, row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
        auto *sheet = qobject_cast<QObject *>(host.find(QStringLiteral("authorsSheet")));
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->property("opened").toBool());
        auto *content = sheet->property("contentItem").value<QQuickItem *>();
        QVERIFY(content);
        QList<QQuickItem *> rows;
        // A std::function is used because the lambda calls itself. It walks childItems(), the
        // visual tree, and so finds rows however deeply the sheet's layout nests them.
        std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
            if (item->objectName() == QLatin1String("authorRow"))
                rows.append(item);
            for (QQuickItem *child : item->childItems())
                collect(child);
        };
        collect(content);
        QCOMPARE(rows.size(), authors.size());
        // Asks for at least 50 pixels of height per author, so two authors need 100 and three need
        // 150. A sheet that opened but collapsed its rows would fail here.
        QVERIFY(sheet->property("height").toDouble() >= 50.0 * authors.size());
        for (QQuickItem *r : rows) {
            const QRectF onScreen(r->mapToScene(QPointF(0, 0)), QSizeF(r->width(), r->height()));
            // contains() needs the whole rectangle inside, so a row cut off by the window's edge
            // fails as well as one wholly outside.
            QVERIFY2(QRectF(0, 0, host.window->width(), host.window->height()).contains(onScreen),
                     qPrintable(QStringLiteral("a row at %1").arg(onScreen.y())));
        }
        // Behind the sheet the page is darker, never paler, in both themes.
        QTest::qWait(300); // the veil fades in
        // Read at the same point as before the click, so the veil is what should make the
        // difference between the two colours.
        const QColor headerUnder = host.window->grabWindow().pixelColor(headerSpot);
        QVERIFY2(headerUnder.lightness() < headerBefore.lightness(),
                 qPrintable(QStringLiteral("%1 under the veil, %2 before").arg(headerUnder.name(), headerBefore.name())));
        // The width is part of the picture's name so that the 650 and 651 runs do not share one.
        shoot(host, QStringLiteral("store-authors-%1").arg(width), dark);
        QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join(QLatin1Char('\n'))));
    }

    // A guest presses bookmark, then buy: each time the sign-in screen opens with a word, and
    // nothing is asked of the service.
    void guestIsAskedToSignIn()
    {
        const QJsonObject book = bookNotOwned();
        QVERIFY(!book.isEmpty());
        bookspage::BooksPageController page;
        page.open({{QStringLiteral("token"), book.value(QStringLiteral("token")).toString()}});
        QVERIFY(f.settle([&] { return page.fetchedOnce(); }));
        ScreenHost host(QStringLiteral("BooksPageScreen"), false, &page);
        QVERIFY(host.exposed);
        QTRY_VERIFY(host.shows(QStringLiteral("booksPageBody")));
        const QString demoToken = f.token;
        net::ServiceContext::instance().setTokenProvider([] { return QString(); });
        // A failing QVERIFY returns from the function, so a scope guard is what restores the token
        // on every way out. The token is captured by value because the restored provider outlives
        // this function.
        auto signedInAgain = qScopeGuard([demoToken] {
            net::ServiceContext::instance().setTokenProvider([demoToken] { return demoToken; });
        });
        const QString signIn = QStringLiteral("برای خرید و نشان کردن کتاب ابتدا وارد حساب کاربری خود شوید");
        for (const QString &button : {QStringLiteral("bookmarkTap"), QStringLiteral("mainButton")}) {
            f.toasts.clear();
            // The previous round ended on the sign-in route. Going back to the book's page first
            // means the route check below can pass only through this round's button.
            shell::Navigator::instance()->pushNamedAndRemoveUntil(QStringLiteral("/BooksPageScreen"));
            // The message before has gone.
            f.timers->advance(5000);
            QTRY_VERIFY(host.shows(button));
            host.click(button);
            // Compares the whole list, so a second message or a different one fails too.
            QTRY_COMPARE(f.toasts, QStringList{signIn});
            QCOMPARE(shell::Navigator::instance()->currentRoute(), QStringLiteral("/Login"));
        }
        QVERIFY(!host.find(QStringLiteral("buyOptionsSheet"))->property("opened").toBool());
        QCOMPARE(page.bookmark(), false);
        QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join(QLatin1Char('\n'))));
    }

    void bookmarkList_data() { themes(); }
    // Sets up the bookmarks through the service itself, so the controller has to read them back
    // from there, then checks the list and the drawing of the logo.
    void bookmarkList()
    {
        QFETCH(bool, dark);
        const QList<QJsonObject> books = f.catalogue();
        QVERIFY(books.size() >= 2);
        // Bookmarks left on the account would spoil the exact count of 2 below, so they are
        // removed first. The service's "book_id" field is filled with the book's token, both here
        // and when creating.
        for (const QJsonValue &v : f.fetch(QStringLiteral("/api/bookmark/get")).array())
            f.fetch(QStringLiteral("/api/bookmark/delete"), "POST",
                    QJsonDocument(QJsonObject{{"book_id", v.toObject().value("token")}}).toJson());
        for (const QJsonObject &book : books.mid(0, 2))
            f.fetch(QStringLiteral("/api/bookmark/create"), "POST",
                    QJsonDocument(QJsonObject{{"book_id", book.value("token")}}).toJson());
        bookmark::BookmarkController marks;
        marks.runInit();
        QVERIFY(f.settle([&] { return !marks.isLoading(); }));
        QCOMPARE(marks.bookmarks()->count(), 2);
        ScreenHost host(QStringLiteral("BookmarkScreen"), dark, &marks);
        QVERIFY(host.exposed);
        // The suffix is a row index, so waiting for 1 waits for the second of the two books.
        QTRY_VERIFY(host.find(QStringLiteral("bookmarkRow_1")));
        // The logo on the orange bar is drawn in white: a good part of its square is near white
        // (in its own colours only its small details are).
        QQuickItem *logo = host.item(QStringLiteral("bookmarkLogo"));
        QVERIFY(logo);
        // Item coordinates are used directly as pixel positions in this picture, which holds at a
        // device pixel ratio of 1.
        const QImage picture = host.window->grabWindow();
        const QRectF place(logo->mapToScene(QPointF(0, 0)), QSizeF(logo->width(), logo->height()));
        int white = 0;
        // Counts the pixels in the logo's rectangle whose lightness is above 235 of 255; the edges
        // are cut to whole pixels.
        for (int y = int(place.top()); y < int(place.bottom()); ++y)
            for (int x = int(place.left()); x < int(place.right()); ++x)
                white += picture.pixelColor(x, y).lightness() > 235 ? 1 : 0;
        // The bar is one sixth of the area: a logo of 60 by 60 has 3600 pixels, so more than 600
        // must be near white.
        QVERIFY2(white > int(place.width() * place.height() / 6), qPrintable(QStringLiteral("%1 white pixels in the logo").arg(white)));
        shoot(host, QStringLiteral("store-bookmarks"), dark);
        QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join(QLatin1Char('\n'))));
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestStoreScreens)
#include "tst_store_screens.moc"
