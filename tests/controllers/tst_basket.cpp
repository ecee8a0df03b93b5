// The basket screen's controller against pagora-store: loading with its messages, the lines,
// removal, the stored copy under "Basket" and the profile tab's counter, the continue guard.

#include "tst_purchase_support.h"
#include "support/SecretCompare.h"

#include "features/basket/BasketTexts.h"
#include "features/basket/ShoppingCartController.h"

using namespace pagora;
using basket::ShoppingCartController;

// Checks the cart controller from the service's answer through to what the user sees. Lines are
// put into the service with addLine, load runs getBasket to its end, and the tests then compare
// the line model, the shared basket counter and the stored "Basket" copy. Failures and odd answers
// come from forced statuses or from a small fake server, reached by changing the global base
// address, which is put back after the load. The basket lives in the service and outlasts a test,
// so init empties it each time. Titles, prices and widths are checked from tables without a
// request.
class TestBasket : public QObject
{
    Q_OBJECT

    test::PurchaseFixture f;

    std::unique_ptr<ShoppingCartController> makeController()
    {
        auto controller = std::make_unique<ShoppingCartController>();
        return controller;
    }

    bool load(ShoppingCartController &c)
    {
        QFuture<bool> loaded = c.getBasket();
        // result() would block on an unfinished future, so it is read only once the wait has
        // succeeded. A timeout and a failed load both come back as false, which is why the failure
        // tests also check the screen state.
        return f.waitFor([&] { return loaded.isFinished(); }) && loaded.result();
    }

private slots:
    void initTestCase() { QVERIFY(f.startSignedIn()); }
    void init()
    {
        f.beginSignedIn();
        f.clearBasket();
    }
    void cleanup() { f.endSignedIn(); }

    // Rows follow the order of adding: the ebook is row 0 and the print copy row 1. One load must
    // feed three places with the same two lines: the model, the counter and the stored copy.
    void listsTheLinesKeepsTheCopyAndSetsTheCounter()
    {
        QVERIFY(f.addLine("ebook", f.rentedBookToken()));
        QVERIFY(f.addLine("print", f.ownedBookToken()));
        auto c = makeController();
        // Loading is already the state before getBasket is called, so a fresh screen does not
        // start out as an empty basket.
        QCOMPARE(c->screenState(), ShoppingCartController::ScreenState::Loading);
        QVERIFY(load(*c));
        QCOMPARE(c->screenState(), ShoppingCartController::ScreenState::Success);
        QCOMPARE(c->lines()->count(), 2);
        QVERIFY(!c->lines()->data(c->lines()->index(0), basket::BasketLinesModel::TitleRole).toString().isEmpty());
        QCOMPARE(c->lines()->data(c->lines()->index(0), basket::BasketLinesModel::KindTitleRole).toString(),
                 QStringLiteral("خرید ایبوک"));
        QCOMPARE(c->lines()->data(c->lines()->index(1), basket::BasketLinesModel::KindTitleRole).toString(),
                 QStringLiteral("خرید کتاب + ایبوک رایگان"));
        QCOMPARE(shell::ShopState::instance()->basketCount(), 2);
        const QVariantMap stored = storage::SettingsStore::instance()->value("Basket").toMap();
        QCOMPARE(stored.value("orders").toList().size(), 2);
        QVERIFY(c->canContinue());
        QVERIFY(!c->isLoading());
    }

    void emptyBasketShowsNoLinesAndNoContinue()
    {
        // Starts from a wrong count, so the 0 below can only come from the load and not from a
        // counter that was never touched.
        shell::ShopState::instance()->setBasketCount(5);
        auto c = makeController();
        QVERIFY(load(*c));
        QCOMPARE(c->lines()->count(), 0);
        QCOMPARE(shell::ShopState::instance()->basketCount(), 0);
        QVERIFY(!c->canContinue());
    }

    // Two messages cover five causes: when the service can't be reached the user is told there is
    // no internet access, and when it answers with something unusable, that nothing was found.
    void loadingFailures_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message");
        QTest::newRow("offline flag") << "offline" << QStringLiteral("به اینترنت دسترسی ندارید");
        QTest::newRow("nobody listens") << "dead" << QStringLiteral("به اینترنت دسترسی ندارید");
        QTest::newRow("server error") << "500" << QStringLiteral("موردی یافت نشد");
        QTest::newRow("empty answer") << "empty" << QStringLiteral("موردی یافت نشد");
        QTest::newRow("not a basket") << "wrong" << QStringLiteral("موردی یافت نشد");
    }
    void loadingFailures()
    {
        QFETCH(QString, how);
        QFETCH(QString, message);
        test::MiniHttpServer fake;
        if (how == "offline") {
            // The connection object may not be there yet, so it is waited for before the next line
            // uses it.
            f.waitFor([] { return shell::ServiceRegistry::instance()->find<shell::AccountController>()->connectionStat(); });
            shell::ServiceRegistry::instance()->find<shell::AccountController>()->connectionStat()->setIsConnected(false);
        } else if (how == "dead") {
            // A loopback port without a listener makes the request itself fail while the
            // connection flag still says online.
            net::ServiceContext::instance().setBaseAddress(QStringLiteral("http://127.0.0.1:9"));
        } else if (how == "500") {
            QVERIFY(f.store->forceStatus("shopping-cart", 500));
        } else {
            QVERIFY(fake.start());
            // One answer has status 200 with no body, the other is valid JSON whose "orders" is a
            // string instead of a list. Both must count as errors, not as an empty basket.
            fake.respondWith(200, how == "empty" ? QByteArray() : QByteArray(R"({"orders": "none"})"));
            net::ServiceContext::instance().setBaseAddress(fake.baseUrl());
        }
        auto c = makeController();
        QVERIFY(!load(*c));
        // Put back before the comparisons, because a failed QCOMPARE returns at once and would
        // skip a reset placed after them.
        net::ServiceContext::instance().setBaseAddress(f.store->baseUrl());
        QCOMPARE(c->screenState(), ShoppingCartController::ScreenState::Error);
        QCOMPARE(c->errorMessage(), message);
        QVERIFY(!c->isLoading());
        if (how == "offline")
            QCOMPARE(fake.requests().size(), 0);
    }

    void basketWithoutTotalsStillLists()
    {
        test::MiniHttpServer fake;
        QVERIFY(fake.start());
        // Only the orders are given, with no sums beside them. The ebook price of 12000 must still
        // show as ۱۲,۰۰۰, grouped by thousands in Persian digits.
        fake.respondWith(200, R"({"orders": [{"type": "ebook", "token": "o1", "book": {"title": "کتاب", "token": "b1", "ebook_price": 12000}}]})");
        net::ServiceContext::instance().setBaseAddress(fake.baseUrl());
        auto c = makeController();
        QVERIFY(load(*c));
        net::ServiceContext::instance().setBaseAddress(f.store->baseUrl());
        QCOMPARE(c->lines()->count(), 1);
        QCOMPARE(c->lines()->data(c->lines()->index(0), basket::BasketLinesModel::PriceTextRole).toString(),
                 QStringLiteral("۱۲,۰۰۰"));
        // The header carries the token alone, with no scheme word in front of it.
        PAGORA_COMPARE_SECRET(fake.requests().first().header("authorization"), f.authToken.toUtf8());
    }

    void removingTheOnlyLineEmptiesTheListAndSetsTheCounterFromTheAnswer()
    {
        QVERIFY(f.addLine("ebook", f.rentedBookToken()));
        auto c = makeController();
        QVERIFY(load(*c));
        QCOMPARE(shell::ShopState::instance()->basketCount(), 1);
        c->removeFromBasket(0);
        // Off the screen at once, before the answer.
        QCOMPARE(c->lines()->count(), 0);
        QVERIFY(c->removing());
        // Continuing is blocked while the removal is under way, and here the list is empty as
        // well.
        QVERIFY(!c->canContinue());
        QVERIFY(f.waitFor([&] { return !c->removing(); }));
        QCOMPARE(c->lines()->count(), 0);
        QCOMPARE(shell::ShopState::instance()->basketCount(), 0);
        // The stored copy has to follow the removal too, otherwise it would still hold the removed
        // line.
        QCOMPARE(storage::SettingsStore::instance()->value("Basket").toMap().value("orders").toList().size(), 0);
        // The service agrees.
        QCOMPARE(f.callJson("GET", "/api/shopping-cart").value("orders").toArray().size(), 0);
    }

    void removalAnswerDoesNotBringBackOtherHiddenLines()
    {
        QVERIFY(f.addLine("ebook", f.rentedBookToken()));
        QVERIFY(f.addLine("print", f.ownedBookToken()));
        auto c = makeController();
        QVERIFY(load(*c));
        // Row 1 goes first so that row 0 keeps its index; the other way round, the print line
        // would move up to 0 and the second call would miss. Both removals are started without
        // waiting, so the first answer can still list the ebook, which must stay hidden.
        c->removeFromBasket(1);
        c->removeFromBasket(0);
        QCOMPARE(c->lines()->count(), 0);
        QVERIFY(f.waitFor([&] { return !c->removing(); }));
        // The counter is waited for separately, and the list is checked once more after it has
        // settled.
        QVERIFY(f.waitFor([&] { return shell::ShopState::instance()->basketCount() == 0; }));
        QCOMPARE(c->lines()->count(), 0);
    }

    void failedRemovalBringsTheLineBackWithAWord()
    {
        QVERIFY(f.addLine("ebook", f.rentedBookToken()));
        auto c = makeController();
        QVERIFY(load(*c));
        // Makes the removal request fail while the line stays in the service's basket.
        QVERIFY(f.store->forceStatus("remove", 500));
        c->removeFromBasket(0);
        QCOMPARE(c->lines()->count(), 0);
        // Both flags have to clear, so the list is looked at after any loading that follows the
        // failure and not in between.
        QVERIFY(f.waitFor([&] { return !c->removing() && !c->isLoading(); }));
        // The service still holds the line: it shows again, and the user is told.
        QCOMPARE(c->lines()->count(), 1);
        QCOMPARE(shell::ShopState::instance()->basketCount(), 1);
        // The whole list is compared, so a second message would fail the test; the trailing blank
        // is part of the text.
        QCOMPARE(f.toasts, QStringList{QStringLiteral("حذف از سبد خرید انجام نشد؛ این کتاب هنوز در سبد شماست ")});
        f.store->clearFaults();
    }

    // The basket is empty, so 3 lies past the end and -1 before the start. Neither may start a
    // removal, which removing() would show.
    void removeOutOfRangeDoesNothing()
    {
        auto c = makeController();
        QVERIFY(load(*c));
        c->removeFromBasket(3);
        c->removeFromBasket(-1);
        QVERIFY(!c->removing());
    }

    void pullWaitsThenLoads()
    {
        auto c = makeController();
        QVERIFY(load(*c));
        // Added after the first load, so the line count tells whether a new load has happened: 0
        // before it, 1 after.
        QVERIFY(f.addLine("ebook", f.rentedBookToken()));
        c->pullToRefresh();
        // The fixture's timers move only by hand here: at 674 nothing has changed yet, and one
        // more step, 675 in total, starts the load.
        f.timers->advance(674);
        QCOMPARE(c->screenState(), ShoppingCartController::ScreenState::Success);
        QCOMPARE(c->lines()->count(), 0);
        f.timers->advance(1);
        QCOMPARE(c->screenState(), ShoppingCartController::ScreenState::Loading);
        QVERIFY(f.waitFor([&] { return c->screenState() == ShoppingCartController::ScreenState::Success; }));
        QCOMPARE(c->lines()->count(), 1);
    }

    void coverOpensTheBookPageNotToBuy()
    {
        QVERIFY(f.addLine("ebook", f.rentedBookToken()));
        auto c = makeController();
        QVERIFY(load(*c));
        // The cart's route is put on the stack first, so the book page opens from where a user
        // would be.
        shell::Navigator::instance()->pushNamed("/ShoppingCartScreen");
        c->bookOntap(0);
        QCOMPARE(f.currentRoute(), QString("/BooksPageScreen"));
        QCOMPARE(shell::Navigator::instance()->currentArguments().value("token").toString(), f.rentedBookToken());
        QCOMPARE(shell::Navigator::instance()->currentArguments().value("canBuy").toBool(), false);
    }

    // Each price in the book is different, so the expected text shows which field was read:
    // "print" gives 100000 from "price" and not 95000 from "print_price". A kind outside the known
    // five gives an empty title and an empty price rather than a guess.
    void kindTitles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("price");
        QTest::newRow("rent_3") << "rent_3" << QStringLiteral("کرایه ۳ ماهه ایبوک") << QStringLiteral("۳,۰۰۰");
        QTest::newRow("rent_6") << "rent_6" << QStringLiteral("کرایه ۶ ماهه ایبوک") << QStringLiteral("۶,۰۰۰");
        QTest::newRow("rent_12") << "rent_12" << QStringLiteral("کرایه ۱۲ ماهه ایبوک") << QStringLiteral("۱۲,۰۰۰");
        QTest::newRow("ebook") << "ebook" << QStringLiteral("خرید ایبوک") << QStringLiteral("۸۰,۰۰۰");
        QTest::newRow("print takes the list price") << "print" << QStringLiteral("خرید کتاب + ایبوک رایگان")
                                                     << QStringLiteral("۱۰۰,۰۰۰");
        QTest::newRow("unknown kind") << "rent_1" << QString() << QString();
        QTest::newRow("no kind") << "" << QString() << QString();
    }
    void kindTitles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QString, price);
        const auto book = records::Book::fromJson(QJsonObject{{"price", 100000},
                                                              {"print_price", 95000},
                                                              {"ebook_price", 80000},
                                                              {"rent_3_price", 3000},
                                                              {"rent_6_price", 6000},
                                                              {"rent_12_price", 12000}});
        // The parsed book is dereferenced below, so a failed parse has to stop the test here.
        QVERIFY(book);
        QCOMPARE(basket::BasketTexts::setType(kind), title);
        QCOMPARE(basket::BasketTexts::setPrice(kind, *book), price);
    }

    void authorsJoined()
    {
        records::AuthorModel a, b;
        a.title = QStringLiteral("الف");
        b.title = QStringLiteral("ب");
        // The separator stands only between names, and an empty list gives an empty string.
        QCOMPARE(basket::BasketTexts::getAuthorsList({a, b}), QStringLiteral("الف, ب"));
        QCOMPARE(basket::BasketTexts::getAuthorsList({}), QString());
    }

    // The widths sit on both sides of most steps, and a step belongs to the narrower layout: 1400
    // still has 6 columns and 1401 has 7. Row height and column count change together, while
    // content width has its own rule: up to 700 it equals the width, and above that it is fixed at
    // 680. So 700 gives 700 but 701 gives 680.
    void layoutByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("rowHeight");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("content");
        QTest::newRow("1401") << 1401 << 220 << 7 << 680;
        QTest::newRow("1400") << 1400 << 210 << 6 << 680;
        QTest::newRow("1300") << 1300 << 210 << 6 << 680;
        QTest::newRow("1200") << 1200 << 190 << 5 << 680;
        QTest::newRow("961") << 961 << 190 << 5 << 680;
        QTest::newRow("960") << 960 << 180 << 4 << 680;
        QTest::newRow("701") << 701 << 180 << 4 << 680;
        QTest::newRow("700") << 700 << 180 << 4 << 700;
        QTest::newRow("651") << 651 << 180 << 4 << 651;
        QTest::newRow("650") << 650 << 170 << 3 << 650;
        QTest::newRow("551") << 551 << 170 << 3 << 551;
        QTest::newRow("550") << 550 << 160 << 2 << 550;
    }
    void layoutByWidth()
    {
        QFETCH(int, width);
        QFETCH(int, rowHeight);
        QFETCH(int, columns);
        QFETCH(int, content);
        // These are called on the class, so no controller or loaded basket is needed.
        QCOMPARE(ShoppingCartController::rowHeight(width), rowHeight);
        QCOMPARE(ShoppingCartController::tileColumns(width), columns);
        // Cast because QCOMPARE wants the same type on both sides and the expected column is an
        // int.
        QCOMPARE(int(ShoppingCartController::contentWidth(width)), content);
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestBasket)
#include "tst_basket.moc"
