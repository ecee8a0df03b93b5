// The store search's results, scrolled down and then a little back up, offer the go-to-top
// button; pressing it brings the list back to its first row and leaves the search open.

#include "support/QmlTestMain.h"
#include "support/RoadHarness.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QUrl>

using namespace pagora;

class TestSearchRoad : public QObject
{
    Q_OBJECT

    test::RoadHarness road;

    double scrolled() const
    {
        QQuickItem *list = road.item(QStringLiteral("searchResults"));
        return list ? list->property("contentY").toDouble() - list->property("originY").toDouble() : -1;
    }

private slots:
    void initTestCase()
    {
        ROAD_VERIFY(road, road.startStore());
        ROAD_VERIFY(road, road.startAsNewUser());
    }
    void cleanupTestCase() { road.stopClient(); }

    void goToTopScrollsTheResultsUp()
    {
        // The letter that finds the most books.
        QString query;
        qsizetype most = 0;
        for (const QString &letter : {QStringLiteral("ا"), QStringLiteral("ی"), QStringLiteral("ر"), QStringLiteral("ن"),
                                      QStringLiteral("م")}) {
            const qsizetype found =
                road.service("GET", QStringLiteral("/api/search/book/fast?q=%1&pagination=100")
                                        .arg(QString::fromLatin1(QUrl::toPercentEncoding(letter))))
                    .value("data").toArray().size();
            if (found > most) {
                most = found;
                query = letter;
            }
        }
        QVERIFY2(most >= 3, qPrintable(QString::number(most)));
        // A short window, so that a few rows already make a list to scroll.
        road.window()->setHeight(420);
        ROAD_VERIFY(road, road.click(QStringLiteral("homeTab1")));
        ROAD_VERIFY(road, road.typeInto(QStringLiteral("searchField"), query));
        road.passTime(600);
        ROAD_VERIFY(road, road.waitForItem(QStringLiteral("searchRow_0"), 10000));
        ROAD_VERIFY(road, road.wheel(QStringLiteral("searchResults"), -2));
        road.passTime(600);
        QVERIFY2(scrolled() > 200, qPrintable(QString::number(scrolled())));
        // A little back up, pulled by hand (the harness's drag goes at a hand's pace and comes to
        // rest before letting go, so the list does not fling).
        QQuickItem *list = road.item(QStringLiteral("searchResults"));
        const QPointF from(list->width() / 2, 40);
        ROAD_VERIFY(road, road.drag(QStringLiteral("searchResults"), from, from + QPointF(0, 140)));
        road.passTime(600);
        QVERIFY2(scrolled() > 100, qPrintable(QString::number(scrolled())));
        ROAD_VERIFY(road, road.waitForItem(QStringLiteral("goTopButton")));
        ROAD_VERIFY(road, road.click(QStringLiteral("goTopButton")));
        ROAD_VERIFY(road, road.waitFor([this] { return scrolled() == 0; }));
        ROAD_VERIFY(road, road.waitForItem(QStringLiteral("searchRow_0")));
        QVERIFY(road.shows(QStringLiteral("searchPanel")));
        QCOMPARE(road.item(QStringLiteral("searchField"))->property("text").toString(), query);
    }
};

PAGORA_TEST_MAIN(TestSearchRoad)
#include "tst_search_road.moc"
