// A guest on a book's page presses bookmark or buy: the sign-in screen opens with a word, and once
// signed in the user is back on that book's page (not on the home screen), where the same press
// now does what it says.

#include "support/QmlTestMain.h"
#include "support/RoadHarness.h"

#include <QJsonArray>
#include <QTest>

using namespace pagora;

class TestGuestRoad : public QObject
{
    Q_OBJECT

private slots:
    void signInComesBackToTheBook_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("bookmark") << QStringLiteral("bookmarkTap");
        QTest::newRow("buy") << QStringLiteral("mainButton");
    }

    void signInComesBackToTheBook()
    {
        QFETCH(QString, button);
        test::RoadHarness road;
        ROAD_VERIFY(road, road.startStore());
        // A book the demo account neither owns nor has marked.
        const QString demo = road.store().signInDemo();
        QVERIFY(!demo.isEmpty());
        QStringList taken;
        for (const QJsonValue &entry : road.service("GET", QStringLiteral("/api/library"), {}, demo).value("data").toArray())
            taken.append(entry["book"]["token"].toString());
        QString title;
        QString token;
        for (const QJsonValue &entry :
             road.service("GET", QStringLiteral("/api/search/book/fast?q=&pagination=100"), {}, demo).value("data").toArray()) {
            const QString candidate = entry["data"]["token"].toString();
            const QJsonObject details = road.service("GET", QStringLiteral("/api/books/") + candidate, {}, demo);
            const QString name = details.value("title").toString();
            if (!taken.contains(candidate) && !details.value("bookmark").toVariant().toBool() && name.size() > 3) {
                token = candidate;
                title = name;
                break;
            }
        }
        QVERIFY(!token.isEmpty());

        ROAD_VERIFY(road, road.startAsNewUser());
        ROAD_VERIFY(road, road.click(QStringLiteral("homeTab1")));
        ROAD_VERIFY(road, road.typeInto(QStringLiteral("searchField"), title));
        road.passTime(600);
        ROAD_VERIFY(road, road.waitForText(title, 10000));
        ROAD_VERIFY(road, road.click(QStringLiteral("searchRowTitle")));
        ROAD_VERIFY(road, road.waitForRoute(QStringLiteral("/BooksPageScreen")));
        ROAD_VERIFY(road, road.waitForItem(QStringLiteral("booksPageBody"), 10000));
        QCOMPARE(road.textOf(QStringLiteral("booksPageTitle")), title);

        ROAD_VERIFY(road, road.click(button));
        ROAD_VERIFY(road, road.waitForRoute(QStringLiteral("/Login")));
        ROAD_VERIFY(road, road.waitForText(QStringLiteral("برای خرید و نشان کردن کتاب ابتدا وارد حساب کاربری خود شوید")));
        ROAD_VERIFY(road, road.typeInto(QStringLiteral("loginPhone"), test::StoreProcess::demoPhone()));
        ROAD_VERIFY(road, road.typeInto(QStringLiteral("loginPassword"), test::StoreProcess::demoPassword()));
        ROAD_VERIFY(road, road.click(QStringLiteral("loginButton")));
        ROAD_VERIFY(road, road.waitFor([&] { return !road.clientToken().isEmpty(); }, 20000));

        // Back on the same book, signed in, with home under it.
        ROAD_VERIFY(road, road.waitForRoute(QStringLiteral("/BooksPageScreen"), 20000));
        ROAD_VERIFY(road, road.waitForItem(QStringLiteral("booksPageBody"), 10000));
        QCOMPARE(road.textOf(QStringLiteral("booksPageTitle")), title);
        road.passTime(4000);
        QCOMPARE(road.currentRoute(), QStringLiteral("/BooksPageScreen"));

        ROAD_VERIFY(road, road.click(button));
        if (button == QLatin1String("bookmarkTap")) {
            road.passTime(2000);
            // The service holds the mark.
            ROAD_VERIFY(road, road.settle([&] {
                return road.service("GET", QStringLiteral("/api/books/") + token).value("bookmark").toVariant().toBool();
            }));
            road.service("POST", QStringLiteral("/api/bookmark/delete"), {{QStringLiteral("book_id"), token}});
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
