// The bookmarked-books controller against pagora-store: the list, removal (a refused one puts the
// book back at the end), pull to refresh and the go-to-top flag.

#include "tst_store_support.h"

#include "features/bookmark/BookmarkController.h"

using namespace pagora;
using bookmark::BookmarkController;

// Checks the bookmarked-books controller by setting the marks on a running store through plain
// requests and then comparing what the controller lists. markOnly prepares the service, opened
// creates a controller and waits for its first load, and tokens reduces the list to comparable
// strings. Faults are forced after opened, so that the first load succeeds and only the later
// request fails. Delays run on the fixture's timers, which the tests advance by hand. The fixture
// is shared by the whole class, with init and cleanup around each test.
class TestBookmark : public QObject
{
    Q_OBJECT

private:
    test::StoreFixture f;

    // A book without a token becomes an empty string instead of being skipped, so the length and
    // positions still match the list.
    QStringList tokens(const BookmarkController &c)
    {
        QStringList out;
        for (const records::BooksPageModel &book : c.bookmarks()->books())
            out.append(book.token.value_or(QString()));
        return out;
    }

    // Exactly these books marked on the service, the first one newest.
    void markOnly(const QStringList &marked)
    {
        // Existing marks are deleted one by one first, so the result does not depend on what an
        // earlier test or the store's own data left behind.
        for (const QJsonValue &v : f.fetch(QStringLiteral("/api/bookmark/get")).array())
            f.fetch(QStringLiteral("/api/bookmark/delete"), "POST",
                    QJsonDocument(QJsonObject{{"book_id", v.toObject().value("token")}}).toJson());
        // Walks backwards because the newest mark is listed first: for {a, b, c} it creates c,
        // then b, then a, and the service lists a, b, c.
        for (auto it = marked.crbegin(); it != marked.crend(); ++it) {
            f.fetch(QStringLiteral("/api/bookmark/create"), "POST", QJsonDocument(QJsonObject{{"book_id", *it}}).toJson());
            f.store->clearFaults();
            QTest::qWait(5); // distinct creation times keep the service's order
        }
    }

    // Returns fewer than n tokens when the catalogue is smaller, which is why listsTheMarks checks
    // the size before it relies on three books.
    QStringList catalogueTokens(int n)
    {
        QStringList out;
        for (const QJsonObject &book : f.catalogue())
            out.append(book.value("token").toString());
        return out.mid(0, n);
    }

    // The outcome of the wait is not reported here. A load that never ends shows up in the caller
    // as a list that does not match.
    std::unique_ptr<BookmarkController> opened()
    {
        auto c = std::make_unique<BookmarkController>();
        c->runInit();
        f.settle([&] { return !c->isLoading(); });
        return c;
    }

private slots:
    void initTestCase() { QVERIFY2(f.start(), "pagora-store did not start"); }
    void init() { f.beginTest(); }
    void cleanup() { f.endTest(); }

    void listsTheMarks()
    {
        const QStringList three = catalogueTokens(3);
        QCOMPARE(three.size(), 3);
        markOnly(three);
        auto c = opened();
        QCOMPARE(tokens(*c), three);
        const QModelIndex first = c->bookmarks()->index(0);
        QVERIFY(!first.data(bookmark::BookmarkListModel::TitleRole).toString().isEmpty());
        // The price must contain no ASCII digit, since the list shows numbers in Persian digits.
        QVERIFY(!first.data(bookmark::BookmarkListModel::PriceRole).toString().contains(QRegularExpression("[0-9]")));
    }

    void failedRemovalOfTheFirstLeavesItLast()
    {
        const QStringList three = catalogueTokens(3);
        markOnly(three);
        auto c = opened();
        QCOMPARE(tokens(*c), three);
        // Forced after opened, so only the removal meets the 500.
        QVERIFY(f.store->forceStatus(QStringLiteral("/api/bookmark/delete"), 500));
        // The future is kept instead of awaited, so the list can be compared before the answer is
        // handled. With books a, b, c the list is b, c at this point and b, c, a after the
        // refusal.
        auto removal = c->removeFromBookMark(three.at(0));
        // Gone from the list at once.
        QCOMPARE(tokens(*c), (QStringList{three.at(1), three.at(2)}));
        test::await(removal);
        QCOMPARE(tokens(*c), (QStringList{three.at(1), three.at(2), three.at(0)}));
    }

    void removalTakesTheServiceList()
    {
        const QStringList three = catalogueTokens(3);
        markOnly(three);
        auto c = opened();
        test::await(c->removeFromBookMark(three.at(1)));
        QCOMPARE(tokens(*c), (QStringList{three.at(0), three.at(2)}));
        // Asks the service directly, so the removal is proved there too and not only in the
        // controller's list.
        QCOMPARE(f.fetch(QStringLiteral("/api/bookmark/get")).array().size(), 2);
    }

    void removingTheOnlyMarkEmptiesTheListAtOnce()
    {
        const QStringList one = catalogueTokens(1);
        markOnly(one);
        auto c = opened();
        QCOMPARE(c->bookmarks()->count(), 1);
        // The count must reach zero before the await, and the service's answer must not bring the
        // book back.
        auto removal = c->removeFromBookMark(one.first());
        QCOMPARE(c->bookmarks()->count(), 0);
        test::await(removal);
        QCOMPARE(c->bookmarks()->count(), 0);
    }

    void failedListKeepsThePreviousOne()
    {
        markOnly(catalogueTokens(2));
        auto c = opened();
        QCOMPARE(c->bookmarks()->count(), 2);
        // The first load has already filled the list with two books, so the count after the failed
        // reload shows whether they were kept.
        QVERIFY(f.store->forceStatus(QStringLiteral("/api/bookmark/get"), 500));
        test::await(c->getBookMarks());
        QCOMPARE(c->bookmarks()->count(), 2);
        QVERIFY(!c->isLoading());
    }

    void pullToRefreshFetchesAgain()
    {
        markOnly(catalogueTokens(1));
        auto c = opened();
        QCOMPARE(c->bookmarks()->count(), 1);
        // Changes the service behind the controller's back. The count can go from 1 to 2 only if
        // the pull really fetches again.
        markOnly(catalogueTokens(2));
        c->pullToRefresh();
        QVERIFY(c->refreshing());
        // Stops one millisecond short of the delay to show that no request has begun. The next
        // single millisecond starts the load.
        f.timers->advance(BookmarkController::kPullCompleteMs - 1);
        QVERIFY(!c->isLoading());
        f.timers->advance(1);
        QVERIFY(c->isLoading());
        QVERIFY(f.settle([&] { return !c->isLoading(); }));
        QCOMPARE(c->bookmarks()->count(), 2);
    }

    void goTopPast150_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<bool>("shown");
        // The limit itself does not count: 151 shows the button and 150 does not.
        QTest::newRow("151 px") << 151.0 << true;
        QTest::newRow("150 px") << 150.0 << false;
        QTest::newRow("0 px") << 0.0 << false;
    }
    void goTopPast150()
    {
        QFETCH(double, offset);
        QFETCH(bool, shown);
        BookmarkController c;
        // Scrolls far down first, so the flag is on before the tested offset. The rows expecting
        // false then prove that it is switched off, not merely that it began off.
        c.scrollListener(400, true);
        c.scrollListener(offset, true);
        QCOMPARE(c.goTop(), shown);
        // Over-scrolled positions change nothing.
        c.scrollListener(-40, false);
        QCOMPARE(c.goTop(), shown);
    }

    void bookWithoutAuthorsHasAnEmptyLine()
    {
        // An empty JSON object must still give a book, because the result is dereferenced in the
        // next line.
        const std::optional<records::BooksPageModel> book = records::BooksPageModel::fromJson(QJsonObject{});
        QCOMPARE(bookmark::BookmarkListModel::getAuthorsList(*book), QString());
    }

    void signedOutGivesAnEmptyList()
    {
        // The service context is shared by the whole process. The token provider is put back
        // before the comparison, since a failing QCOMPARE leaves the function at once and later
        // tests would run signed out.
        net::ServiceContext::instance().setTokenProvider([] { return QString(); });
        auto c = opened();
        const QString t = f.token;
        net::ServiceContext::instance().setTokenProvider([t] { return t; });
        QCOMPARE(c->bookmarks()->count(), 0);
    }

    void opensABook()
    {
        // No list is loaded here: opening a book needs nothing but the token, which travels as a
        // route argument.
        BookmarkController c;
        c.openBook(QStringLiteral("bk"));
        QCOMPARE(f.currentRoute(), QStringLiteral("/BooksPageScreen"));
        QCOMPARE(f.currentArguments().value("token").toString(), QStringLiteral("bk"));
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestBookmark)
#include "tst_bookmark.moc"
