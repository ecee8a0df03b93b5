// The store search bar's controller: debounce, the newest-query guard, paging, the panel's
// states, the go-to-top and focus rules, the cover-tile column table, and awkward queries against
// pagora-store.

#include "tst_store_support.h"

#include "features/search/SearchController.h"
#include "shell/ShopState.h"

#include <QPromise>
#include <QRegularExpression>

#include "net/failures/ServerFailure.h"

using namespace pagora;
using search::SearchController;

namespace {

// Text that is not JSON, or whose root is not an object, gives an empty object here and not an
// error.
QJsonObject parse(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// A page of `count` books titled "<prefix> n", page `current` of `last`.
records::SearchBookModel page(const QString &prefix, int count, int current, int last)
{
    // The title and token sit in a nested "data" object, as in the service's answers. page("bb",
    // 2, 1, 1) yields the tokens "bb-0" and "bb-1", so a prefix shows which answer a row came
    // from.
    QJsonArray data;
    for (int i = 0; i < count; ++i) {
        data.append(QJsonObject{{"preview", "p"},
                                {"page_index", 0},
                                {"data", QJsonObject{{"title", QStringLiteral("%1 %2").arg(prefix).arg(i)},
                                                     {"token", QStringLiteral("%1-%2").arg(prefix).arg(i)}}}});
    }
    const QJsonObject json{{"current_page", current}, {"last_page", last}, {"path", "http://127.0.0.1:9/p"}, {"data", data}};
    // The optional is dereferenced without a check, so the object built above has to stay a form
    // that fromJson accepts.
    return *records::SearchBookModel::fromJson(json);
}

// Answers held until the test lets them go, in any order.
class HeldSearch : public search::SearchRepositoryImp
{
public:
    // One request as the controller made it. Its index in calls is the order of asking, and that
    // index is what answer() and fail() take.
    struct Call
    {
        QString query;
        QString path;
        int page = 1;
        // Shared because QPromise can only be moved, while a Call is copied into the list; the
        // copies refer to the same promise.
        std::shared_ptr<QPromise<net::Result<records::SearchBookModel>>> promise;
    };
    QList<Call> calls;

    QFuture<net::Result<records::SearchBookModel>> fastSearch(const QString &query) override
    {
        // A first search has no page path and counts as page 1, which tells it apart from a paging
        // request in the list.
        return hold(Call{query, {}, 1, {}});
    }
    QFuture<net::Result<records::SearchBookModel>> fastSearchPagination(const QString &path, const QString &query,
                                                                       int pageNumber) override
    {
        return hold(Call{query, path, pageNumber, {}});
    }
    // Completes one held request, which can be done only once per index. The controller may react
    // through the event loop, so tests call settleEvents() before they look at the outcome.
    void answer(int call, const records::SearchBookModel &value)
    {
        calls[call].promise->addResult(net::Result<records::SearchBookModel>::ok(value));
        calls[call].promise->finish();
    }
    // Finishes the request with a failure as its result; the future itself is neither cancelled
    // nor given an exception.
    void fail(int call)
    {
        calls[call].promise->addResult(net::Result<records::SearchBookModel>(net::ServerFailure(QString())));
        calls[call].promise->finish();
    }

private:
    // The call is recorded before the future is returned, so a test can count requests as soon as
    // the timers have been advanced, without waiting for events.
    QFuture<net::Result<records::SearchBookModel>> hold(Call call)
    {
        call.promise = std::make_shared<QPromise<net::Result<records::SearchBookModel>>>();
        call.promise->start();
        calls.append(call);
        return call.promise->future();
    }
};

// Lists the tokens in row order, so comparing with a list checks the order and the absence of
// extra rows as well.
QStringList tokens(const search::SearchResultsModel *model)
{
    QStringList out;
    for (int i = 0; i < model->count(); ++i)
        out.append(model->index(i).data(search::SearchResultsModel::TokenRole).toString());
    return out;
}

} // namespace

// Most tests run the controller over held answers and a hand-driven clock, which makes the order
// of typing, asking and answering exact. The later ones use the real store for encoding, error
// statuses and cut bodies. The controller is made anew in each test; the fixture and the service
// address are shared.
class TestStoreSearch : public QObject
{
    Q_OBJECT

private:
    test::StoreFixture f;

    // A controller over held answers, with the bar open and the field focused.
    std::pair<std::unique_ptr<SearchController>, std::shared_ptr<HeldSearch>> held()
    {
        auto repository = std::make_shared<HeldSearch>();
        auto controller = std::make_unique<SearchController>(repository);
        controller->setSearchFocus(true);
        controller->openBar();
        return {std::move(controller), repository};
    }

    // The condition is false by design, so settle runs to its limit and queued answers get their
    // chance to arrive. Tests that expect nothing to change depend on that full wait.
    void settleEvents() { f.settle([] { return false; }, 30); }

private slots:
    void initTestCase() { QVERIFY2(f.start(), "pagora-store did not start"); }
    void init() { f.beginTest(); }
    void cleanup() { f.endTest(); }

    // The pairs 1400/1401, 960/961 and 650/651 stand on both sides of a step in the column count.
    // The plain heights follow the same rule as the computed ones: 1000/5 - 20 is 180, 960/4 - 20
    // is 220 and 550/2 - 20 is 255. The rows at 1400 and 1401 add 10 instead.
    void columns_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("rowHeight");
        QTest::newRow("1000 px") << 1000.0 << 5 << 180.0;
        QTest::newRow("1401 px") << 1401.0 << 7 << 1401.0 / 7 + 10;
        QTest::newRow("1400 px") << 1400.0 << 6 << 1400.0 / 6 + 10;
        QTest::newRow("961 px") << 961.0 << 5 << 961.0 / 5 - 20;
        QTest::newRow("960 px") << 960.0 << 4 << 220.0;
        QTest::newRow("651 px") << 651.0 << 4 << 651.0 / 4 - 20;
        QTest::newRow("650 px") << 650.0 << 3 << 650.0 / 3 - 20;
        QTest::newRow("550 px") << 550.0 << 2 << 255.0;
    }
    void columns()
    {
        QFETCH(double, width);
        QFETCH(int, columns);
        QFETCH(double, rowHeight);
        SearchController c;
        c.setWindowWidth(width);
        QCOMPARE(c.columns(), columns);
        // QCOMPARE allows a small relative difference between doubles, so quotients such as 1401/7
        // need not match to the last bit.
        QCOMPARE(c.rowHeight(), rowHeight);
    }

    // The second text comes at 300 ms and restarts the delay. At 799 ms from the first text
    // nothing has been asked, so the first delay was dropped; one more millisecond makes 500 from
    // the second text and sends a single request with the latest words.
    void typingIsDebounced()
    {
        auto [c, repository] = held();
        c->setText(QStringLiteral("شب"));
        f.timers->advance(300);
        c->setText(QStringLiteral("شبکه"));
        f.timers->advance(499);
        QVERIFY(repository->calls.isEmpty());
        f.timers->advance(1);
        QCOMPARE(repository->calls.size(), 1);
        QCOMPARE(repository->calls.first().query, QStringLiteral("شبکه"));
        QCOMPARE(c->query(), QStringLiteral("شبکه"));
        QCOMPARE(c->searchState(), SearchController::Loading);
    }

    // Call 0 is "aa" and call 1 is "bb", answered in reverse. The late answer claims page 1 of 2,
    // so if its paging values were taken, isLastPage() would turn false even with the rows left
    // alone.
    void olderAnswerAddsNothing()
    {
        auto [c, repository] = held();
        c->setText(QStringLiteral("aa"));
        f.timers->advance(500);
        c->setText(QStringLiteral("bb"));
        f.timers->advance(500);
        QCOMPARE(repository->calls.size(), 2);
        repository->answer(1, page(QStringLiteral("bb"), 2, 1, 1));
        settleEvents();
        repository->answer(0, page(QStringLiteral("aa"), 3, 1, 2));
        settleEvents();
        QCOMPARE(tokens(c->results()), (QStringList{"bb-0", "bb-1"}));
        QCOMPARE(c->searchState(), SearchController::Success);
        // Nor do its paging keys count: the newest answer was its own last page.
        QVERIFY(c->isLastPage());
    }

    // The failure of the replaced query arrives after the newer answer and must neither clear its
    // row nor put the panel in the error state.
    void olderFailureChangesNothing()
    {
        auto [c, repository] = held();
        c->setText(QStringLiteral("aa"));
        f.timers->advance(500);
        c->setText(QStringLiteral("bb"));
        f.timers->advance(500);
        repository->answer(1, page(QStringLiteral("bb"), 1, 1, 1));
        settleEvents();
        repository->fail(0);
        settleEvents();
        QCOMPARE(tokens(c->results()), QStringList{"bb-0"});
        QCOMPARE(c->searchState(), SearchController::Success);
    }

    // Goes from loading to empty, then through a second search to an error. The second search is
    // call 1, since the list of calls keeps growing within a test.
    void panelStates()
    {
        auto [c, repository] = held();
        c->setText(QStringLiteral("zz"));
        f.timers->advance(500);
        QCOMPARE(c->loadingHeight(), 50);
        // A successful answer with no rows is what gives Empty; it is kept apart from the Error of
        // a failed request.
        repository->answer(0, page(QStringLiteral("zz"), 0, 1, 1));
        settleEvents();
        QCOMPARE(c->searchState(), SearchController::Empty);
        c->setText(QStringLiteral("yy"));
        f.timers->advance(500);
        repository->fail(1);
        settleEvents();
        QCOMPARE(c->searchState(), SearchController::Error);
        QCOMPARE(c->results()->count(), 0);
    }

    // Twelve rows come as page 1 of 2, and scrolling near the end asks for page 2. Its three rows
    // are appended, giving 15, and with page 2 of 2 reached, further scrolling asks nothing.
    void lastPageStopsPaging()
    {
        auto [c, repository] = held();
        c->setText(QStringLiteral("ab"));
        f.timers->advance(500);
        repository->answer(0, page(QStringLiteral("p1"), 12, 1, 2));
        settleEvents();
        QVERIFY(!c->isLastPage());
        // Near the end of the list: page 2 through the answer's page path.
        c->scrollListener(900, 1000, true);
        QCOMPARE(repository->calls.size(), 2);
        QCOMPARE(repository->calls.at(1).page, 2);
        QCOMPARE(repository->calls.at(1).path, QStringLiteral("http://127.0.0.1:9/p"));
        QCOMPARE(repository->calls.at(1).query, QStringLiteral("ab"));
        // One further page at a time.
        c->scrollListener(950, 1000, true);
        QCOMPARE(repository->calls.size(), 2);
        repository->answer(1, page(QStringLiteral("p2"), 3, 2, 2));
        settleEvents();
        QVERIFY(c->isLastPage());
        QCOMPARE(c->results()->count(), 15);
        QCOMPARE(c->currentPage(), 2);
        // Again 10 from the end, but now the last page is loaded, so the count of calls stays at
        // 2.
        c->scrollListener(1990, 2000, true);
        QCOMPARE(repository->calls.size(), 2);
    }

    // The first answer says 1 of 3, so more pages exist and isLastPage() is not what stops the
    // paging. The failed page 2 clears canLoadMore(), and the next scroll near the end adds no
    // request.
    void failedPageStopsPagingUntilTheNextSearch()
    {
        auto [c, repository] = held();
        c->setText(QStringLiteral("ab"));
        f.timers->advance(500);
        repository->answer(0, page(QStringLiteral("p1"), 12, 1, 3));
        settleEvents();
        c->scrollListener(900, 1000, true);
        repository->fail(1);
        settleEvents();
        QVERIFY(!c->canLoadMore());
        c->scrollListener(950, 1000, true);
        QCOMPARE(repository->calls.size(), 2);
    }

    // Call 0 is the first search, call 1 its second page and call 2 the new search. The page is
    // answered last, after the new results are shown, and its twelve rows must not be appended to
    // them.
    void pageOfAnOlderSearchIsDropped()
    {
        auto [c, repository] = held();
        c->setText(QStringLiteral("ab"));
        f.timers->advance(500);
        repository->answer(0, page(QStringLiteral("p1"), 12, 1, 3));
        settleEvents();
        c->scrollListener(900, 1000, true);
        c->setText(QStringLiteral("cd"));
        f.timers->advance(500);
        repository->answer(2, page(QStringLiteral("cd"), 1, 1, 1));
        settleEvents();
        repository->answer(1, page(QStringLiteral("p2"), 12, 2, 3));
        settleEvents();
        QCOMPARE(tokens(c->results()), QStringList{"cd-0"});
    }

    // The button depends on the change from the previous offset, so each call also sets the base
    // for the next. From 500 to 495 is upward and shows it, while 495 to 600 is downward and hides
    // it.
    void goToTopRules()
    {
        SearchController c;
        c.setSearchFocus(true);
        c.scrollListener(500, 5000, true);
        QVERIFY(!c.showGoTop());
        // Up by a few pixels: the button.
        c.scrollListener(495, 5000, true);
        QVERIFY(c.showGoTop());
        // Down again: gone.
        c.scrollListener(600, 5000, true);
        QVERIFY(!c.showGoTop());
        c.scrollListener(590, 5000, true);
        QVERIFY(c.showGoTop());
        // Near the top it hides whatever the direction.
        c.scrollListener(80, 5000, true);
        QVERIFY(!c.showGoTop());
        // Over-scrolled: nothing changes.
        c.scrollListener(700, 5000, true);
        // From 700 to 650 is upward and would show the button, but the false argument marks an
        // over-scroll, so the move is ignored.
        c.scrollListener(650, 5000, false);
        QVERIFY(!c.showGoTop());
    }

    // The first scroll happens without focus and asks for it once. With focus already held, the
    // second scroll leaves the count at 1, so scrolling does not keep repeating the request.
    void scrollingGivesTheFieldItsFocusBack()
    {
        SearchController c;
        QSignalSpy focus(&c, &SearchController::focusRequested);
        c.scrollListener(10, 100, true);
        QCOMPARE(focus.size(), 1);
        c.setSearchFocus(true);
        c.scrollListener(20, 100, true);
        QCOMPARE(focus.size(), 1);
    }

    // The emptied field waits out the same typing delay, then closes the bar in place of
    // searching; the count of calls stays at the one made for "ab".
    void clearingTheFieldClosesTheBar()
    {
        auto [c, repository] = held();
        QVERIFY(c->isOpen());
        c->setText(QStringLiteral("ab"));
        f.timers->advance(500);
        c->setText(QString());
        f.timers->advance(500);
        QVERIFY(!c->isOpen());
        QCOMPARE(repository->calls.size(), 1);
    }

    // The request to close comes through the shared ShopState's signal and not from a call on the
    // controller, with onInit() run beforehand. The state is checked straight after the emit, so
    // the bar has to close within the signal itself.
    void settledPurchaseClosesTheBar()
    {
        auto [c, repository] = held();
        c->onInit();
        c->setText(QStringLiteral("ab"));
        f.timers->advance(500);
        QVERIFY(c->isOpen());
        emit shell::ShopState::instance()->storeSearchCloseRequested();
        QVERIFY(!c->isOpen());
        QCOMPARE(c->text(), QString());
    }

    // The single page of 1 leaves the search at its last page before focus is lost. The final
    // checks show that the paging state is reset along with the text and rows, so the next search
    // can page again.
    void losingFocusResetsTheSearch()
    {
        auto [c, repository] = held();
        QVERIFY(!c->titleVisible());
        c->setText(QStringLiteral("ab"));
        f.timers->advance(500);
        repository->answer(0, page(QStringLiteral("p"), 3, 1, 1));
        settleEvents();
        c->setSearchFocus(false);
        QVERIFY(c->titleVisible());
        QCOMPARE(c->results()->count(), 0);
        QCOMPARE(c->query(), QString());
        QCOMPARE(c->text(), QString());
        QVERIFY(!c->isOpen());
        QVERIFY(c->canLoadMore());
        QVERIFY(!c->isLastPage());
    }

    // The request is still pending when the bar closes, and its three rows arrive afterwards. They
    // must be dropped, or the next opening would start with old results.
    void answerAfterTheBarClosedShowsNothing()
    {
        auto [c, repository] = held();
        c->setText(QStringLiteral("ab"));
        f.timers->advance(500);
        c->closeBar();
        repository->answer(0, page(QStringLiteral("p"), 3, 1, 1));
        settleEvents();
        QCOMPARE(c->results()->count(), 0);
    }

    // The whole query "a ti" does not occur in "title 0", so the match is made word by word: "ti"
    // is coloured at the start of the title, and "a", which is absent, marks nothing.
    void highlightedRows()
    {
        auto [c, repository] = held();
        c->setText(QStringLiteral("a ti"));
        f.timers->advance(500);
        repository->answer(0, page(QStringLiteral("title"), 1, 1, 1));
        settleEvents();
        const QModelIndex row = c->results()->index(0);
        QCOMPARE(row.data(search::SearchResultsModel::TitleRole).toString(),
                 QStringLiteral("<font color=\"#ff7c09\">ti</font>tle 0"));
    }

    // Against the service.

    void searchesTheStore()
    {
        const QJsonObject first = f.catalogue().value(0);
        const QString word = first.value("title").toString().split(' ').first();
        SearchController c;
        c.setSearchFocus(true);
        c.setText(word);
        QVERIFY(f.waitFor([&] { return c.searchState() != SearchController::Loading; }));
        QCOMPARE(c.searchState(), SearchController::Success);
        QVERIFY(tokens(c.results()).contains(first.value("token").toString()));
        QVERIFY(c.isLastPage());
        QVERIFY(c.pagePath().startsWith(f.store->baseUrl()));
        const QString isbn = c.results()->index(0).data(search::SearchResultsModel::IsbnRole).toString();
        QVERIFY(isbn.startsWith(QStringLiteral("شابک: ")));
    }

    // Characters with a meaning in an address are sent as plain text: a bare ampersand would start
    // another parameter, a hash would cut the query off and a plus may be read as a space.
    void awkwardQueries_data()
    {
        QTest::addColumn<QString>("query");
        // Set only for the long query. Each of its 2000 letters is two bytes in UTF-8 and six
        // characters once percent-encoded, 12000 in all, so Error is accepted there and nowhere
        // else.
        QTest::addColumn<bool>("refusable");
        QTest::newRow("ampersand, hash, percent") << QStringLiteral("a&b=c #x %25 %") << false;
        // 12 KB of address: the service may refuse it; the panel then shows the not-found view.
        QTest::newRow("2000 characters") << QString(2000, QChar(u'ک')) << true;
        QTest::newRow("question mark and plus") << QStringLiteral("c++ ? /x") << false;
    }
    void awkwardQueries()
    {
        QFETCH(QString, query);
        QFETCH(bool, refusable);
        SearchController c;
        c.setSearchFocus(true);
        c.setText(query);
        QVERIFY(f.waitFor([&] { return c.searchState() != SearchController::Loading; }));
        QVERIFY(c.searchState() == SearchController::Empty || c.searchState() == SearchController::Success
                || (refusable && c.searchState() == SearchController::Error));
        // The controller has to keep the query as typed, whatever the outcome, not in its encoded
        // or shortened form.
        QCOMPARE(c.query(), query);
    }

    // Asks the repository directly and compares the query that the answer's pagination carries
    // back. Sent unescaped, it would end at "a", before the ampersand; decoded once too often, the
    // "%25" would come back as a lone percent sign.
    void queryReachesTheServiceWhole()
    {
        auto repository = std::make_shared<search::SearchRepositoryImp>();
        const QString query = QStringLiteral("a&b=c #x %25");
        const net::Result<records::SearchBookModel> answer = test::await(repository->fastSearch(query));
        QVERIFY(answer.isOk());
        QCOMPARE(answer.value().pagination().query, query);
    }

    // Points the shared service context at a port where nothing is expected to listen, so the
    // connection itself fails and no HTTP status is involved.
    void deadServiceIsAnError()
    {
        net::ServiceContext::instance().setBaseAddress(QStringLiteral("http://127.0.0.1:9"));
        SearchController c;
        c.setSearchFocus(true);
        c.setText(QStringLiteral("ab"));
        const bool done = f.waitFor([&] { return c.searchState() != SearchController::Loading; });
        // Restored before the result is checked, because a failing QVERIFY returns at once and
        // would leave the later tests with the dead address.
        net::ServiceContext::instance().setBaseAddress(f.store->baseUrl());
        QVERIFY(done);
        QCOMPARE(c.searchState(), SearchController::Error);
    }

    void brokenAnswersAreErrors_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("server error") << 500;
        QTest::newRow("not found") << 404;
    }
    void brokenAnswersAreErrors()
    {
        QFETCH(int, status);
        // The status is forced before the text is set, so the search's own request is the one that
        // meets it.
        QVERIFY(f.store->forceStatus(QStringLiteral("/api/search/book/fast"), status));
        SearchController c;
        c.setSearchFocus(true);
        c.setText(QStringLiteral("ab"));
        QVERIFY(f.waitFor([&] { return c.searchState() != SearchController::Loading; }));
        QCOMPARE(c.searchState(), SearchController::Error);
    }

    // Here the answer breaks off in its body, unlike the forced statuses above; the part received
    // must not pass for an empty or successful search.
    void cutAnswerIsAnError()
    {
        QVERIFY(f.store->cutBody(QStringLiteral("/api/search/book/fast")));
        SearchController c;
        c.setSearchFocus(true);
        c.setText(QStringLiteral("ab"));
        QVERIFY(f.waitFor([&] { return c.searchState() != SearchController::Loading; }));
        QCOMPARE(c.searchState(), SearchController::Error);
    }

    // The list under "data" is required, while the page numbers may be absent, as the last row
    // shows. When a page number is present it has to be a number: the text "1" makes the whole
    // answer refused.
    void answerFormsDecode_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");
        QTest::newRow("empty object") << QByteArray("{}") << false;
        QTest::newRow("data not a list") << QByteArray(R"({"data": 3})") << false;
        QTest::newRow("page numbers as text") << QByteArray(R"({"data": [], "current_page": "1"})") << false;
        QTest::newRow("empty data") << QByteArray(R"({"data": []})") << true;
    }
    void answerFormsDecode()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, ok);
        QCOMPARE(records::SearchBookModel::fromJson(parse(json)).has_value(), ok);
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestStoreSearch)
#include "tst_store_search.moc"
