// The book page's controller: what it shows for every form of book the service may send (a
// stand-in repository hands it prepared answers), and, against pagora-store, the details, the
// bookmark, the basket, the reader and sharing.

#include "tst_store_support.h"

#include "features/bookspage/BooksPageController.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPromise>
#include <QRegularExpression>

#include "net/failures/ServerFailure.h"

using namespace pagora;
using bookspage::BooksPageController;
using bookspage::BuyOptionsModel;

namespace {

// Checks the book page controller in two ways. The first tests feed it JSON through PreparedBooks
// and the record parser, so price rules, facts, labels and flags can be tried with values a
// running store need not hold. The later ones open real books from the store and follow bookmark,
// basket, reader and sharing through to the service or the current route. In both, open starts the
// loading and the test waits for fetchedOnce before it reads details. Timers, routes and toasts
// are observed through the shared fixture.
QJsonObject parse(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// Prepared answers, for the rules of the page that do not depend on the service.
class PreparedBooks : public bookspage::BooksRepositoryImp
{
public:
    // Read at each request, not when the page is created, so a test can change the answer between
    // open and retry.
    QJsonObject details;
    // While true, getBooksInfo answers with a server failure and ignores details.
    bool fail = false;

    QFuture<net::Result<records::BooksPageModel>> getBooksInfo(const QString &) override
    {
        if (fail)
            return QtFuture::makeReadyFuture(net::Result<records::BooksPageModel>(net::ServerFailure(QString())));
        // Details that the record parser refuses become a failure as well, so the page meets the
        // same error path as with a bad answer from the service.
        std::optional<records::BooksPageModel> book = records::BooksPageModel::fromJson(details);
        return QtFuture::makeReadyFuture(book ? net::Result<records::BooksPageModel>::ok(*book)
                                              : net::Result<records::BooksPageModel>(net::ServerFailure(QString())));
    }
    QFuture<net::Result<Tiles>> getSimilarBooksFromCache(const QString &) override { return tiles(); }
    QFuture<net::Result<Tiles>> getPublisherBooksFromCache(const QString &) override { return tiles(); }

private:
    // One tile, the same for the similar and the publisher lists, so both requests succeed and
    // tests can look at the details alone.
    static QFuture<net::Result<Tiles>> tiles()
    {
        return QtFuture::makeReadyFuture(net::Result<Tiles>::ok({records::SimilarBooksModelCache{1, "s1", {}, "x"}}));
    }
};

// Takes the titles from the options themselves and not through the model's role. They still hold
// ASCII digits such as "3", while TitleRole gives Persian ones.
QStringList titles(const BuyOptionsModel *model)
{
    QStringList out;
    for (const BuyOptionsModel::Option &o : model->options())
        out.append(o.title);
    return out;
}

} // namespace

class TestBooksPage : public QObject
{
    Q_OBJECT

private:
    test::StoreFixture f;

    // A page over prepared details, opened and answered.
    std::unique_ptr<BooksPageController> prepared(const QByteArray &json, const QVariantMap &extra = {})
    {
        // Shared with the controller, so the repository stays alive after this helper returns the
        // page.
        auto books = std::make_shared<PreparedBooks>();
        books->details = parse(json);
        auto page = std::make_unique<BooksPageController>(books);
        QVariantMap args{{QStringLiteral("token"), QStringLiteral("bk")}};
        // Inserted after the token, so a key in extra replaces a default of the same name.
        args.insert(extra);
        page->open(args);
        // Waits for the first answer, but the result of the wait is not checked here. If nothing
        // arrives, the caller's own comparisons fail.
        f.settle([&] { return page->fetchedOnce(); });
        return page;
    }

    // An index beyond the catalogue gives an empty token instead of a crash, since value() falls
    // back to an empty object.
    QString openBookToken(int index)
    {
        const QList<QJsonObject> books = f.catalogue();
        return books.value(index).value(QStringLiteral("token")).toString();
    }

private slots:
    void initTestCase() { QVERIFY2(f.start(), "pagora-store did not start"); }
    void init() { f.beginTest(); }
    void cleanup() { f.endTest(); }

    void buyRows_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("rows");
        // A price of -1 takes the row away. With 800 and 1000 left, two of the five possible rows
        // remain.
        QTest::newRow("rentals at -1: only the e-book and the printed book")
            << QByteArray(R"({"rent_3_price": -1, "rent_6_price": -1, "rent_12_price": -1, "ebook_price": 800,
                            "print_price": 1000, "has_file": "false"})")
            << QStringList{"خرید ایبوک", "خرید کتاب  "};
        // The e-book price is -1, yet the printed book's title promises a free e-book, because
        // has_file is the text "true".
        QTest::newRow("printed book with a file comes with a free e-book")
            << QByteArray(R"({"rent_3_price": -1, "rent_6_price": -1, "rent_12_price": -1, "ebook_price": -1,
                            "print_price": 1000, "has_file": "true"})")
            << QStringList{"خرید کتاب + ایبوک رایگان "};
        // Same prices as the row before, but has_file is a JSON boolean. Only the text "true"
        // counts, so the plain title is expected.
        QTest::newRow("has_file as JSON true is no file")
            << QByteArray(R"({"rent_3_price": -1, "rent_6_price": -1, "rent_12_price": -1, "ebook_price": -1,
                            "print_price": 1000, "has_file": true})")
            << QStringList{"خرید کتاب  "};
        // Prices 1 to 5 are all available, which fixes the order: three, six and twelve months of
        // rent, then the e-book, then the printed book.
        QTest::newRow("all five in order")
            << QByteArray(R"({"rent_3_price": 1, "rent_6_price": 2, "rent_12_price": 3, "ebook_price": 4,
                            "print_price": 5})")
            << QStringList{"کرایه 3 ماهه ایبوک", "کرایه 6 ماهه ایبوک", "کرایه 12 ماهه ایبوک", "خرید ایبوک",
                           "خرید کتاب  "};
        // A missing price is treated like an unavailable one, not like a price of zero, which
        // checkPrice would show as an amount.
        QTest::newRow("prices left out: nothing to buy") << QByteArray("{}") << QStringList{};
    }
    void buyRows()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, rows);
        auto page = prepared(json);
        QCOMPARE(titles(page->buyOptions()), rows);
        // Shown in Persian digits, with the price and its unit.
        if (!rows.isEmpty()) {
            const QModelIndex first = page->buyOptions()->index(0);
            // "کرایه 3 ماهه ایبوک" has an ASCII 3 in the option, so this checks that the digits
            // are converted on the way out through the role.
            QVERIFY(!first.data(BuyOptionsModel::TitleRole).toString().contains(QRegularExpression("[0-9]")));
            QVERIFY(first.data(BuyOptionsModel::PriceRole).toString().endsWith(QStringLiteral(" تومان")));
        }
    }

    void checkPrice_data()
    {
        QTest::addColumn<qint64>("price");
        QTest::addColumn<QString>("shown");
        QTest::newRow("-1") << qint64(-1) << QStringLiteral("ناموجود");
        // Zero is a real price and is written with its unit; only -1 among these rows reads as
        // unavailable.
        QTest::newRow("0") << qint64(0) << QStringLiteral("۰ تومان");
        // Grouping and digits are both checked: 1234567 is split as 1,234,567 and then written in
        // Persian digits.
        QTest::newRow("thousands") << qint64(1234567) << QStringLiteral("۱,۲۳۴,۵۶۷ تومان");
    }
    void checkPrice()
    {
        QFETCH(qint64, price);
        QFETCH(QString, shown);
        QCOMPARE(BooksPageController::checkPrice(price), shown);
    }

    void facts_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("value");
        QTest::newRow("e-book price -1") << QByteArray(R"({"ebook_price": -1})") << "قیمت نسخه الکترونیک" << "ناموجود";
        QTest::newRow("print price") << QByteArray(R"({"print_price": 25000})") << "قیمت نسخه چاپی" << "۲۵,۰۰۰ تومان";
        // With exactly one author the name itself is the value. From two on the value is a prompt
        // to view them, and the names are left to the authors sheet.
        QTest::newRow("one author: the name")
            << QByteArray(R"({"authors": [{"title": "رضا", "pivot": {"role": "writer"}}]})") << "نویسندگان" << "رضا";
        QTest::newRow("two authors: see all")
            << QByteArray(R"({"authors": [{"title": "a"}, {"title": "b"}]})") << "نویسندگان" << "مشاهده";
        // The page count is taken from e_book. The 300 at the top level is ignored, and the row
        // stays with an empty value.
        QTest::newRow("no e_book: empty page count")
            << QByteArray(R"({"pages_count": 300})") << "تعداد صفحات" << "";
        QTest::newRow("e-book page count in Persian digits")
            << QByteArray(R"({"e_book": {"pages_count": 120}})") << "تعداد صفحات" << "۱۲۰";
        QTest::newRow("year") << QByteArray(R"({"year": 1402})") << "سال انتشار" << "۱۴۰۲";
        // Digits inside text are converted too, while the hyphen is kept: 978-600 becomes ۹۷۸-۶۰۰.
        QTest::newRow("isbn") << QByteArray(R"({"isbn": "978-600"})") << "شابک" << "۹۷۸-۶۰۰";
        // The format does not come from the book; an empty object gives it as well.
        QTest::newRow("format") << QByteArray("{}") << "فرمت کتاب" << "PGX";
    }
    void facts()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, label);
        QFETCH(QString, value);
        auto page = prepared(json);
        // The number of rows is fixed. A fact the book lacks has an empty value instead of
        // disappearing, so the row indices used by tapFact keep their meaning.
        QCOMPARE(page->facts()->count(), 9);
        QCOMPARE(page->facts()->valueOf(label), value);
    }

    void about_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("shown");
        QTest::newRow("markup only hides the section") << "<p></p>" << false;
        // Counted without the tags: "ab" leaves two characters, which are not enough to open the
        // section.
        QTest::newRow("two characters are too few") << "<p>ab</p>" << false;
        // The script's content is dropped with its tag. Were only the tags removed, "alert(12345)"
        // would remain and be long enough to show.
        QTest::newRow("a script only hides the section") << "<script>alert(12345)</script>" << false;
        QTest::newRow("text shows it") << "<p>کتابی دربارهٔ شبکه</p>" << true;
    }
    void about()
    {
        QFETCH(QString, description);
        QFETCH(bool, shown);
        // Built through QJsonDocument, so quotes or other special characters in a description are
        // escaped properly.
        const QByteArray json = QJsonDocument(QJsonObject{{"description", description}}).toJson();
        auto page = prepared(json);
        QCOMPARE(page->showAbout(), shown);
        QVERIFY(!page->aboutHtml().contains(QLatin1String("script")));
    }

    void ownedBookReadsInstead()
    {
        // has_file is "true" as well, so the missing preview button follows from owning the book
        // and not from the lack of a file.
        auto page = prepared(R"({"has_book": "true", "has_file": "true", "e_book": {}})");
        QVERIFY(page->hasBook());
        QVERIFY(!page->showPreviewButton());
        QCOMPARE(page->mainButtonText(), QStringLiteral("مطالعه در کتابخوان"));
    }

    void hasBookAsJsonTrueIsNotOwned()
    {
        // Differs from the owned book only in has_book being a JSON boolean instead of text. That
        // turns reading back into buying and brings the preview button back.
        auto page = prepared(R"({"has_book": true, "has_file": "true", "e_book": {}})");
        QVERIFY(!page->hasBook());
        QVERIFY(page->showPreviewButton());
        QCOMPARE(page->mainButtonText(), QStringLiteral("خرید"));
    }

    void previewWithoutEBookDoesNothing()
    {
        // The button depends on has_file while opening needs e_book. With the first but not the
        // second, the tap must leave the route alone and not leave previewOpening set.
        auto page = prepared(R"({"has_file": "true"})");
        QVERIFY(page->showPreviewButton());
        QVERIFY(!page->hasEBook());
        page->openPreview();
        QCOMPARE(f.currentRoute(), QStringLiteral("/Home"));
        QVERIFY(!page->previewOpening());
    }

    void previewOpensTheReader()
    {
        auto page = prepared(R"({"title": "T", "has_file": "true", "e_book": {"pages_count": 5}})");
        page->openPreview();
        QCOMPARE(f.currentRoute(), QStringLiteral("/Reader"));
        // The reader gets the book as a map together with isPreview, so the preview and the owned
        // book can use the same route.
        QCOMPARE(f.currentArguments().value("isPreview").toBool(), true);
        QCOMPARE(f.currentArguments().value("book").toMap().value("title").toString(), QStringLiteral("T"));
        // Already false when openPreview has returned, so the button is ready for another tap
        // without waiting.
        QVERIFY(!page->previewOpening());
    }

    void cannotBuy()
    {
        // has_file would normally show the preview button. With canBuy false in the route's
        // arguments, it must go too.
        auto page = prepared(R"({"has_file": "true", "e_book": {}})", {{QStringLiteral("canBuy"), false}});
        QVERIFY(!page->canBuy());
        QVERIFY(!page->showPreviewButton());
        // Opened without the argument, which shows that buying is allowed by default.
        auto buying = prepared("{}");
        QVERIFY(buying->canBuy());
    }

    void authorsSheet()
    {
        auto page = prepared(R"({"authors": [{"title": "a", "pivot": {"role": "writer"}}, {"title": "b", "pivot": {"role": "x"}},
                                              {"title": "c"}]})");
        QCOMPARE(page->authors()->count(), 3);
        // Only the role "writer" gives the author label. The unknown role "x" and the author with
        // no pivot at all both fall back to the translator label.
        QCOMPARE(page->authors()->rows().at(0).label, QStringLiteral("نویسنده:"));
        QCOMPARE(page->authors()->rows().at(1).label, QStringLiteral("مترجم:"));
        QCOMPARE(page->authors()->rows().at(2).label, QStringLiteral("مترجم:"));
        // Row 1 holds the authors and opens the sheet. It is closed before row 0 is tapped,
        // otherwise the last check would see the sheet left open by the first tap.
        page->tapFact(1);
        QVERIFY(page->authorsSheetOpen());
        page->closeAuthors();
        page->tapFact(0);
        QVERIFY(!page->authorsSheetOpen());
    }

    void failedDetailsShowTheErrorPage()
    {
        auto books = std::make_shared<PreparedBooks>();
        books->fail = true;
        BooksPageController page(books);
        page.open({{QStringLiteral("token"), QStringLiteral("bk")}});
        // fetchedOnce turns true after a failed answer as well. It means that an answer came, so
        // hasDetails has to be asked separately.
        QVERIFY(f.settle([&] { return page.fetchedOnce(); }));
        QVERIFY(!page.hasDetails());
        QVERIFY(!page.isLoading());
        // The page still holds this same repository, so changing it here decides what retry
        // receives. The token is not passed again; retry reuses the one from open.
        books->fail = false;
        books->details = parse(R"({"title": "back"})");
        page.retry();
        QVERIFY(f.settle([&] { return page.hasDetails(); }));
        QCOMPARE(page.title(), QStringLiteral("back"));
    }

    void noTitleShowsDots()
    {
        // The details loaded but carry no title, so the dots are the fallback for a finished page
        // too and not just a sign of loading.
        auto page = prepared("{}");
        QCOMPARE(page->title(), QStringLiteral("..."));
    }

    // Against the service from here on.

    void opensABookWithItsDetails()
    {
        const QJsonObject book = f.catalogue().value(0);
        BooksPageController page;
        page.open({{QStringLiteral("token"), book.value("token").toString()}});
        // Checked right after open, before the event loop runs, so loading must be set by the call
        // itself.
        QVERIFY(page.isLoading());
        // The details and the two side lists finish separately. Waiting for the details alone
        // could leave the list checks below looking at an empty model.
        QVERIFY(f.settle([&] { return page.fetchedOnce() && !page.similarLoading() && !page.publisherLoading(); }));
        QVERIFY(page.hasDetails());
        QCOMPARE(page.title(), book.value("title").toString());
        QCOMPARE(page.facts()->valueOf(QStringLiteral("ناشر")), book.value("publisher_title").toString());
        QVERIFY(page.similarBooks()->count() > 0);
        QVERIFY(!page.similarBooks()->tiles().first().token->isEmpty());
        QVERIFY(page.buyOptions()->count() > 0);
    }

    // The service's print-only book: no "e_book", every e-book price -1, "has_file" the text "false".
    void printOnlyBookOffersPrintAlone()
    {
        // The counterpart of the prepared price rows: the same rules applied to an answer that the
        // service really sends.
        BooksPageController page;
        page.open({{QStringLiteral("token"), QStringLiteral("pgx-print-atlas")}});
        QVERIFY(f.settle([&] { return page.fetchedOnce() && !page.similarLoading() && !page.publisherLoading(); }));
        QVERIFY(page.hasDetails());
        QVERIFY(!page.hasEBook());
        QVERIFY(!page.showPreviewButton());
        QVERIFY(!page.hasFile());
        QCOMPARE(page.facts()->valueOf(QStringLiteral("قیمت نسخه الکترونیک")), QStringLiteral("ناموجود"));
        // Grouped and converted like other amounts: 420000 is shown as ۴۲۰,۰۰۰ followed by the
        // unit.
        QCOMPARE(page.facts()->valueOf(QStringLiteral("قیمت نسخه چاپی")), QStringLiteral("۴۲۰,۰۰۰ تومان"));
        QCOMPARE(titles(page.buyOptions()), QStringList{QStringLiteral("خرید کتاب  ")});
    }

    void unknownBookGivesTheErrorPage()
    {
        BooksPageController page;
        page.open({{QStringLiteral("token"), QStringLiteral("no-such-book")}});
        // Waits for the side lists too, so a count of zero means they ended empty and not that
        // they are still on their way.
        QVERIFY(f.settle([&] { return page.fetchedOnce() && !page.similarLoading() && !page.publisherLoading(); }));
        QVERIFY(!page.hasDetails());
        QCOMPARE(page.similarBooks()->count(), 0);
    }

    void oddTokensStayInTheirPath()
    {
        // A token with path and query characters must not reach another address.
        BooksPageController page;
        // Pasted unescaped into an address, the dots would climb out of the book's path, "?" would
        // begin a query and "#" would cut off the rest. The request must end without details.
        page.open({{QStringLiteral("token"), QStringLiteral("../../api/library?x=1#y")}});
        QVERIFY(f.settle([&] { return page.fetchedOnce(); }));
        QVERIFY(!page.hasDetails());
    }

    void deadServiceGivesTheErrorPage()
    {
        // The base address is shared by the process, so it is changed only around this one load.
        net::ServiceContext::instance().setBaseAddress(QStringLiteral("http://127.0.0.1:9"));
        BooksPageController page;
        page.open({{QStringLiteral("token"), QStringLiteral("x")}});
        const bool answered = f.settle([&] { return page.fetchedOnce() && !page.similarLoading(); });
        // Put back before the result is checked: a failing QVERIFY returns from the function, and
        // the tests after it would still talk to the dead address.
        net::ServiceContext::instance().setBaseAddress(f.store->baseUrl());
        QVERIFY(answered);
        QVERIFY(!page.hasDetails());
    }

    void bookmarkToggles()
    {
        const QString token = openBookToken(1);
        // Removes the mark first, so the page starts unmarked and the first toggle is known to be
        // a creation.
        f.fetch(QStringLiteral("/api/bookmark/delete"), "POST", QJsonDocument(QJsonObject{{"book_id", token}}).toJson());
        BooksPageController page;
        page.open({{QStringLiteral("token"), token}});
        QVERIFY(f.settle([&] { return page.fetchedOnce(); }));
        QVERIFY(!page.bookmark());
        page.toggleBookMark();
        // The mark changes at once, with the spinner until the service answered.
        QVERIFY(page.bookmark());
        QVERIFY(page.bookmarkLoading());
        QVERIFY(f.settle([&] { return !page.bookmarkLoading(); }));
        // Asks the service and not the page, since the page changes its own flag before any answer
        // and proves nothing about what was stored.
        const auto marked = [&] {
            for (const QJsonValue &v : f.fetch(QStringLiteral("/api/bookmark/get")).array()) {
                if (v.toObject().value("token").toString() == token)
                    return true;
            }
            return false;
        };
        QVERIFY(marked());
        page.toggleBookMark();
        QVERIFY(!page.bookmark());
        // The request has to finish before the service is asked, or marked() could still see the
        // old state.
        QVERIFY(f.settle([&] { return !page.bookmarkLoading(); }));
        QVERIFY(!marked());
    }

    void failedBookmarkKeepsWhatTheUserSet()
    {
        const QString token = openBookToken(1);
        BooksPageController page;
        page.open({{QStringLiteral("token"), token}});
        QVERIFY(f.settle([&] { return page.fetchedOnce(); }));
        // This test does not prepare the mark, so it remembers the starting value and expects the
        // opposite whichever it was.
        const bool before = page.bookmark();
        QVERIFY(f.store->forceStatus(QStringLiteral("/api/bookmark/"), 500));
        page.toggleBookMark();
        QVERIFY(f.settle([&] { return !page.bookmarkLoading(); }));
        // No return to the old value: the flag stays as the user set it even though the service
        // refused.
        QCOMPARE(page.bookmark(), !before);
    }

    void addToBasketOpensTheBasket()
    {
        const QString token = openBookToken(2);
        BooksPageController page;
        page.open({{QStringLiteral("token"), token}});
        QVERIFY(f.settle([&] { return page.fetchedOnce(); }));
        page.pressMainButton();
        QVERIFY(page.buySheetOpen());
        // chooseOption takes the option's own number, not its row. Row 0 is used for the loading
        // check below because this is the first option.
        const int option = page.buyOptions()->options().first().option;
        page.chooseOption(option);
        QCOMPARE(page.selectedOption(), option);
        // chooseOption only starts the request, so the adding state and the row's spinner are
        // visible before the wait.
        QVERIFY(page.adding());
        QVERIFY(page.buyOptions()->index(0).data(BuyOptionsModel::LoadingRole).toBool());
        QVERIFY(f.settle([&] { return !page.adding(); }));
        QVERIFY(!page.buySheetOpen());
        // The basket opens 50 ms after the sheet closed.
        QCOMPARE(f.currentRoute(), QStringLiteral("/Home"));
        // Until the timers are advanced the route stays at Home, which proves that the sheet
        // closes first and the basket follows after the delay.
        f.timers->advance(BooksPageController::kBasketDelayMs);
        QCOMPARE(f.currentRoute(), QStringLiteral("/ShoppingCartScreen"));
        const QJsonObject basket = f.fetch(QStringLiteral("/api/shopping-cart")).object();
        // Looks for the token anywhere in the basket's JSON, so the check does not depend on where
        // the basket keeps it.
        QVERIFY(QJsonDocument(basket).toJson().contains(token.toUtf8()));
    }

    void refusedAddKeepsTheSheet()
    {
        const QString token = openBookToken(2);
        BooksPageController page;
        page.open({{QStringLiteral("token"), token}});
        QVERIFY(f.settle([&] { return page.fetchedOnce(); }));
        page.showBuyOptions();
        // Forced after the page has loaded, so the details arrive normally and only the add is
        // refused.
        QVERIFY(f.store->forceStatus(QStringLiteral("/api/shopping-cart/add"), 500));
        page.chooseOption(page.buyOptions()->options().first().option);
        QVERIFY(f.settle([&] { return !page.adding(); }));
        // Well past the 50 ms basket delay. Had the refused add still scheduled the basket, the
        // route would have changed by now.
        f.timers->advance(1000);
        QVERIFY(page.buySheetOpen());
        QVERIFY(!page.buyOptions()->index(0).data(BuyOptionsModel::LoadingRole).toBool());
        QCOMPARE(f.currentRoute(), QStringLiteral("/Home"));
        // The refusal is not announced with a toast; what the user sees is the open sheet with its
        // spinner gone.
        QVERIFY(f.toasts.isEmpty());
    }

    void ownedBookOpensTheReader()
    {
        const QJsonArray library = f.library();
        QVERIFY(!library.isEmpty());
        QList<records::LibraryBookModel> entries;
        // The parsed entry is dereferenced without a check, so this relies on the store sending
        // library entries that the record parser accepts.
        for (const QJsonValue &v : library)
            entries.append(*records::LibraryBookModel::fromJson(v.toObject()));
        // Fills the account's library, from which the reader's entry is taken. The test after this
        // one shows the result when the book is not found there.
        shell::ServiceRegistry::instance()->find<shell::AccountController>()->setLibrary(entries);
        const QString token = entries.first().bookToken();
        BooksPageController page;
        page.open({{QStringLiteral("token"), token}});
        QVERIFY(f.settle([&] { return page.fetchedOnce(); }));
        QVERIFY(page.hasBook());
        page.pressMainButton();
        QCOMPARE(f.currentRoute(), QStringLiteral("/Reader"));
        // The route carries the whole library entry, so the token sits one level deeper, in the
        // book inside that entry.
        QCOMPARE(f.currentArguments().value("book").toMap().value("book").toMap().value("token").toString(), token);
    }

    void bookMissingFromTheLibrarySaysSo()
    {
        BooksPageController page;
        page.open({{QStringLiteral("token"), openBookToken(0)}});
        QVERIFY(f.settle([&] { return page.fetchedOnce(); }));
        // Called directly instead of through the main button, which for a book not owned would
        // open the buy sheet.
        page.goToReaderHasBook();
        QCOMPARE(f.currentRoute(), QStringLiteral("/Home"));
        QCOMPARE(f.toasts, QStringList{BooksPageController::notInLibraryMessage()});
    }

    void shareCopiesTheAddress()
    {
        const QString token = openBookToken(0);
        BooksPageController page;
        page.open({{QStringLiteral("token"), token}});
        // Called without waiting for the details: the address needs only the base address and the
        // token, both known once open has been called.
        page.share();
        QCOMPARE(QGuiApplication::clipboard()->text(), f.store->baseUrl() + QStringLiteral("/books/") + token);
        QCOMPARE(f.toasts, QStringList{BooksPageController::sharedMessage()});
    }

    void otherBooksOpenTheirOwnPage()
    {
        BooksPageController page;
        // The page was never opened, so following another book does not depend on the current one.
        // A new route is pushed with the other token.
        page.openBook(QStringLiteral("other"));
        QCOMPARE(f.currentRoute(), QStringLiteral("/BooksPageScreen"));
        QCOMPARE(f.currentArguments().value("token").toString(), QStringLiteral("other"));
    }

    void twoPagesNeverShareAController()
    {
        auto *registry = shell::ServiceRegistry::instance();
        // Registers how to make the controller. Each find then gives a separate object, so a book
        // opened from another book's page does not overwrite the first page's state.
        registry->create<BooksPageController>();
        auto *first = registry->find<BooksPageController>();
        auto *second = registry->find<BooksPageController>();
        QVERIFY(first && second && first != second);
    }

    void answerAfterTheRouteLeftIsIgnored()
    {
        // The route releases its page while the answer is on its way: nothing may crash or land.
        auto *registry = shell::ServiceRegistry::instance();
        registry->create<BooksPageController>();
        // A QPointer becomes null when its object is deleted, so it does not keep the page alive
        // or dangle after the removal.
        QPointer<BooksPageController> page = registry->find<BooksPageController>();
        page->open({{QStringLiteral("token"), openBookToken(0)}});
        registry->remove<BooksPageController>();
        // Objects released with deleteLater wait for the event loop. Sending these events here
        // makes such a deletion happen before the answer can arrive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The condition never holds, so settle runs to its limit of 400 and gives the late answer
        // time to come in.
        f.settle([] { return false; }, 400);
        // There is no value to compare. Reaching this line without a crash is the result.
        QVERIFY(true);
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestBooksPage)
#include "tst_bookspage.moc"
