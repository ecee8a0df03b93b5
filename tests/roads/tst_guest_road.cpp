// A guest on a book's page presses bookmark or buy: the sign-in screen opens with a word, and once
// signed in (with a password, by registering, or by resetting the password) the user is back on
// that book's page (not on the home screen), where the same press now does what it says.

#include "support/QmlTestMain.h"
#include "support/RoadHarness.h"

#include <QJsonArray>
#include <QTest>

using namespace pagora;

namespace {

// A book the demo account neither owns nor has marked, with a title long enough to search for.
struct Book
{
    QString token;
    QString title;
};

Book bookNotTakenByDemo(test::RoadHarness &road)
{
    const QString demo = road.store().signInDemo();
    if (demo.isEmpty())
        return {};
    QStringList taken;
    for (const QJsonValue &entry : road.service("GET", QStringLiteral("/api/library"), {}, demo).value("data").toArray())
        taken.append(entry["book"]["token"].toString());
    for (const QJsonValue &entry :
         road.service("GET", QStringLiteral("/api/search/book/fast?q=&pagination=100"), {}, demo).value("data").toArray()) {
        const QString candidate = entry["data"]["token"].toString();
        const QJsonObject details = road.service("GET", QStringLiteral("/api/books/") + candidate, {}, demo);
        const QString name = details.value("title").toString();
        if (!taken.contains(candidate) && !details.value("bookmark").toVariant().toBool() && name.size() > 3)
            return {candidate, name};
    }
    return {};
}

} // namespace

class TestGuestRoad : public QObject
{
    Q_OBJECT

    // A new user finds the book through the store search, opens its page and presses `button`:
    // the sign-in screen opens with its word. The callers stop when this failed.
    void guestPressesOnTheBook(test::RoadHarness &road, const Book &book, const QString &button)
    {
        ROAD_VERIFY(road, road.startAsNewUser());
        ROAD_VERIFY(road, road.click(QStringLiteral("homeTab1")));
        ROAD_VERIFY(road, road.typeInto(QStringLiteral("searchField"), book.title));
        road.passTime(600);
        ROAD_VERIFY(road, road.waitForText(book.title, 10000));
        ROAD_VERIFY(road, road.click(QStringLiteral("searchRowTitle")));
        ROAD_VERIFY(road, road.waitForRoute(QStringLiteral("/BooksPageScreen")));
        ROAD_VERIFY(road, road.waitForItem(QStringLiteral("booksPageBody"), 10000));
        QCOMPARE(road.textOf(QStringLiteral("booksPageTitle")), book.title);
        ROAD_VERIFY(road, road.click(button));
        ROAD_VERIFY(road, road.waitForRoute(QStringLiteral("/Login")));
        ROAD_VERIFY(road, road.waitForText(QStringLiteral("برای خرید و نشان کردن کتاب ابتدا وارد حساب کاربری خود شوید")));
    }

    // Signed in, on the same book's page (opened afresh), and it stays there once the start has
    // settled. The callers stop when this failed.
    void backOnTheBook(test::RoadHarness &road, const Book &book)
    {
        ROAD_VERIFY(road, road.waitFor([&] { return !road.clientToken().isEmpty(); }, 20000));
        ROAD_VERIFY(road, road.waitForRoute(QStringLiteral("/BooksPageScreen"), 20000));
        ROAD_VERIFY(road, road.waitForItem(QStringLiteral("booksPageBody"), 10000));
        QCOMPARE(road.textOf(QStringLiteral("booksPageTitle")), book.title);
        road.passTime(4000);
        QCOMPARE(road.currentRoute(), QStringLiteral("/BooksPageScreen"));
    }

private slots:
    // Signed in with the password, by registering with a new phone, or by resetting the password
    // (both of these with the one-time code).
    void signingInComesBackToTheBook_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("way");
        QTest::newRow("bookmark, password") << QStringLiteral("bookmarkTap") << QStringLiteral("password");
        QTest::newRow("buy, password") << QStringLiteral("mainButton") << QStringLiteral("password");
        QTest::newRow("bookmark, registration") << QStringLiteral("bookmarkTap") << QStringLiteral("registration");
        QTest::newRow("buy, password reset") << QStringLiteral("mainButton") << QStringLiteral("password reset");
    }

    void signingInComesBackToTheBook()
    {
        QFETCH(QString, button);
        QFETCH(QString, way);
        test::RoadHarness road;
        ROAD_VERIFY(road, road.startStore());
        const Book book = bookNotTakenByDemo(road);
        QVERIFY(!book.token.isEmpty());
        guestPressesOnTheBook(road, book, button);
        if (QTest::currentTestFailed())
            return;
        if (way == QLatin1String("password")) {
            ROAD_VERIFY(road, road.typeInto(QStringLiteral("loginPhone"), test::StoreProcess::demoPhone()));
            ROAD_VERIFY(road, road.typeInto(QStringLiteral("loginPassword"), test::StoreProcess::demoPassword()));
            ROAD_VERIFY(road, road.click(QStringLiteral("loginButton")));
        } else {
            if (way == QLatin1String("registration")) {
                ROAD_VERIFY(road, road.click(QStringLiteral("loginRegisterLink")));
                ROAD_VERIFY(road, road.waitForItem(QStringLiteral("registerScreen")));
                ROAD_VERIFY(road, road.typeInto(QStringLiteral("registerFullName"), QStringLiteral("نگار امینی")));
                ROAD_VERIFY(road, road.typeInto(QStringLiteral("registerPhone"), QStringLiteral("09127654321")));
                ROAD_VERIFY(road, road.typeInto(QStringLiteral("registerPassword"), QStringLiteral("guest-pass-1")));
                ROAD_VERIFY(road, road.click(QStringLiteral("termsCheck")));
                ROAD_VERIFY(road, road.click(QStringLiteral("registerButton")));
            } else {
                // The demo account's password, set anew to the same text.
                ROAD_VERIFY(road, road.click(QStringLiteral("forgotPasswordLink")));
                ROAD_VERIFY(road, road.waitForItem(QStringLiteral("forgotScreen")));
                ROAD_VERIFY(road, road.typeInto(QStringLiteral("forgotPhone"), test::StoreProcess::demoPhone()));
                ROAD_VERIFY(road, road.typeInto(QStringLiteral("forgotPassword"), test::StoreProcess::demoPassword()));
                ROAD_VERIFY(road, road.click(QStringLiteral("forgotButton")));
            }
            ROAD_VERIFY(road, road.waitForItem(QStringLiteral("otpScreen")));
            ROAD_VERIFY(road, road.click(QStringLiteral("otpBox0")));
            road.type(test::StoreProcess::demoCode());
        }
        backOnTheBook(road, book);
        if (QTest::currentTestFailed())
            return;

        // The page is the signed-in user's: the same press now does what it says.
        ROAD_VERIFY(road, road.click(button));
        if (button == QLatin1String("bookmarkTap")) {
            road.passTime(2000);
            // The service holds the mark.
            ROAD_VERIFY(road, road.settle([&] {
                return road.service("GET", QStringLiteral("/api/books/") + book.token).value("bookmark").toVariant().toBool();
            }));
            QCOMPARE(road.currentRoute(), QStringLiteral("/BooksPageScreen"));
            ROAD_VERIFY(road, road.click(QStringLiteral("booksPageBack")));
            ROAD_VERIFY(road, road.waitForRoute(QStringLiteral("/Home")));
        } else {
            ROAD_VERIFY(road, road.waitForItem(QStringLiteral("buyOptionsSheet")));
            QCOMPARE(road.currentRoute(), QStringLiteral("/BooksPageScreen"));
        }
        road.stopClient();
    }
};

PAGORA_TEST_MAIN(TestGuestRoad)
#include "tst_guest_road.moc"
