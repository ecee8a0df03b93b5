// The offline road through the real window: a book is stored (its progress shown, paused,
// resumed); the service stops mid-session and the client says so where the user looks; the client
// starts again with no service, and the library and the stored book open with their marks; a
// highlight made offline reaches the service once, when the service is back.

#include "support/RoadHarness.h"

#include "controllers/reader_word_place.h"
#include "features/reader/ReaderController.h"
#include "features/reader/view/ReaderLayout.h"
#include "shell/ServiceRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QLineF>
#include <QQuickItem>
#include <QTest>

using namespace pagora;

namespace {

const QString kNoConnection = QStringLiteral("اتصال اینترنت برقرار نمی باشد");
const QString kListNeedsConnection = QStringLiteral("برای ورود به صفحه این کتاب باید یه اینترنت متصل شوید");
const QString kNotStored = QStringLiteral("این کتاب در محل ذخیره داخلی موجود نمی باشد. لطفا به اینترنت متصل شوید");
const QString kBasketOffline = QStringLiteral("به اینترنت دسترسی ندارید");

int countNamed(QQuickItem *item, const QString &name)
{
    if (!item)
        return 0;
    int n = item->objectName() == name && item->isVisible() ? 1 : 0;
    for (QQuickItem *child : item->childItems())
        n += countNamed(child, name);
    return n;
}

} // namespace

class TestOfflineRoad : public QObject
{
    Q_OBJECT

    test::RoadHarness road;
    QString bookToken;
    // Where the service lives, gone or not: the client's setting stays the same across starts.
    QString serviceAddress;
    // The book's annotations on the service before the service went away.
    qsizetype remoteBefore = -1;

    double downloadProperty(const char *name) const
    {
        QQuickItem *button = road.item(QStringLiteral("downloadButton0"));
        return button ? button->property(name).toDouble() : -1;
    }

    bool offlineBadgeShown() const
    {
        QQuickItem *badge = road.item(QStringLiteral("offlineBadge"));
        return badge && qFuzzyCompare(badge->y(), 60.0);
    }

    // What a press brings on screen as the transient message, once the one before has gone.
    bool pressShows(const QString &name, const QString &text)
    {
        road.passTime(3000);
        return road.click(name) && road.waitForText(text);
    }

    // The book's annotations as the service keeps them (an array, which service() does not give).
    QJsonArray annotationsOnService()
    {
        QNetworkAccessManager manager;
        QNetworkRequest request{QUrl(road.store().baseUrl() + QStringLiteral("/api/e-books/") + bookToken
                                     + QStringLiteral("/annotations"))};
        request.setRawHeader("authorization", road.clientToken().toUtf8());
        QNetworkReply *reply = manager.get(request);
        QSignalSpy done(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            done.wait(15000);
        const QJsonArray list = QJsonDocument::fromJson(reply->readAll()).array();
        reply->deleteLater();
        return list;
    }

    // Two words of one line of the shown page, some way apart, well inside the view.
    std::optional<std::pair<QPointF, QPointF>> wordsToDrag(reader::ReaderController *reader)
    {
        QQuickItem *pointer = road.item(QStringLiteral("pagePointer"));
        if (!pointer)
            return std::nullopt;
        const QRectF inside = QRectF(0, 0, pointer->width(), pointer->height()).adjusted(20, 20, -20, -20);
        const QVariantList words = reader->layout()->wordsByPage(reader->pageIndex());
        for (int i = 0; i + 2 < words.size(); ++i) {
            const QVariantMap a = words.at(i).toMap();
            const QVariantMap c = words.at(i + 2).toMap();
            if (a.value(QStringLiteral("line")) != c.value(QStringLiteral("line"))
                || a.value(QStringLiteral("width")).toDouble() < 6 || c.value(QStringLiteral("width")).toDouble() < 6)
                continue;
            const QPointF pa = test::pointerPointOfWord(reader, a);
            const QPointF pc = test::pointerPointOfWord(reader, c);
            if (inside.contains(pa) && inside.contains(pc) && QLineF(pa, pc).length() > 20)
                return std::make_pair(pa, pc);
        }
        return std::nullopt;
    }

private slots:
    void initTestCase()
    {
        ROAD_VERIFY(road, road.startStore());
        serviceAddress = road.store().baseUrl();
        ROAD_VERIFY(road, road.startAsNewUser());
        // Signed in as the user does it.
        ROAD_VERIFY(road, road.signIn());
        const QJsonArray library = road.service("GET", QStringLiteral("/api/library")).value(QStringLiteral("data")).toArray();
        QVERIFY(!library.isEmpty());
        bookToken = library.first().toObject().value(QStringLiteral("book")).toObject().value(QStringLiteral("token")).toString();
        QVERIFY(!bookToken.isEmpty());
    }

    void storeTheBook()
    {
        // A mark made on another device before the book is stored.
        int status = 0;
        road.service("POST", QStringLiteral("/api/e-books/") + bookToken + QStringLiteral("/pages/0/annotations"),
                     {{QStringLiteral("type"), QStringLiteral("highlight")},
                      {QStringLiteral("color"), QStringLiteral("#4ea1e4")},
                      {QStringLiteral("properties"),
                       QJsonObject{{QStringLiteral("start"), QJsonObject{{QStringLiteral("paragraph"), 0}, {QStringLiteral("word"), 0}}},
                                   {QStringLiteral("end"), QJsonObject{{QStringLiteral("paragraph"), 0}, {QStringLiteral("word"), 1}}}}}},
                     QString(), &status);
        QVERIFY(status >= 200 && status < 300);

        ROAD_VERIFY(road, road.click(QStringLiteral("homeTab1")));
        ROAD_VERIFY(road, road.waitForItem(QStringLiteral("downloadButton0"), 10000));
        // The archive comes slowly enough to be seen coming, and to be paused.
        QVERIFY(road.store().slowBody(QStringLiteral("/api/zip/download"), 30, 4096));
        ROAD_VERIFY(road, road.click(QStringLiteral("downloadButton0")));
        ROAD_VERIFY(road, road.waitFor([this] { return downloadProperty("apiDownloadProgress") > 0; }, 20000));
        ROAD_VERIFY(road, road.waitForItem(QStringLiteral("downloadRing")));
        ROAD_VERIFY(road, road.click(QStringLiteral("downloadButton0")));
        ROAD_VERIFY(road, road.waitFor([this] { return downloadProperty("isDownloading") == 0; }));
        QVERIFY(road.store().clearFaults());
        // Resumed: the book is stored whole.
        ROAD_VERIFY(road, road.click(QStringLiteral("downloadButton0")));
        ROAD_VERIFY(road, road.waitFor([this] { return downloadProperty("progress") >= 1 && downloadProperty("isDownloading") == 0; },
                          60000));
        ROAD_VERIFY(road, road.waitForItem(QStringLiteral("deleteButton0")));
        remoteBefore = annotationsOnService().size();
        QVERIFY(remoteBefore >= 1);
    }

    void theServiceStopsMidSession()
    {
        road.stopStore();
        // The next thing that needs the service finds it gone: storing another book says so,
        // and the badge comes down.
        QVERIFY(pressShows(QStringLiteral("downloadButton1"), kNoConnection));
        ROAD_VERIFY(road, road.waitFor([this] { return offlineBadgeShown(); }));
        QVERIFY(pressShows(QStringLiteral("downloadButton1"), kNoConnection));
        QVERIFY(pressShows(QStringLiteral("readButton1"), kNotStored));
        ROAD_VERIFY(road, road.click(QStringLiteral("listModeButton")));
        QVERIFY(pressShows(QStringLiteral("libraryListRow1"), kListNeedsConnection));
        QVERIFY(road.currentRoute() != QStringLiteral("/Reader"));
        ROAD_VERIFY(road, road.click(QStringLiteral("gridModeButton")));
        // The basket, from the profile tab.
        ROAD_VERIFY(road, road.click(QStringLiteral("homeTab0")));
        ROAD_VERIFY(road, road.click(QStringLiteral("profileBasket")));
        ROAD_VERIFY(road, road.waitForRoute(QStringLiteral("/ShoppingCartScreen")));
        ROAD_VERIFY(road, road.waitForText(kBasketOffline));
        ROAD_VERIFY(road, road.click(QStringLiteral("customBackButton")));
        ROAD_VERIFY(road, road.waitForRoute(QStringLiteral("/Home")));
    }

    void aStartWithoutTheService()
    {
        ROAD_VERIFY(road, road.restartClient({QStringLiteral("--service-url"), serviceAddress}));
        // The splash cannot reach the service: it offers to go on offline, or (the version
        // checked lately) goes on by itself.
        ROAD_VERIFY(road, road.waitFor([this] {
            return road.shows(QStringLiteral("splashDialog_offline")) || road.shows(QStringLiteral("tabBarScreen"));
        }, 90000));
        if (road.shows(QStringLiteral("splashDialog_offline")))
            ROAD_VERIFY(road, road.click(QStringLiteral("splashDialog_offline")));
        ROAD_VERIFY(road, road.click(QStringLiteral("homeTab1")));
        ROAD_VERIFY(road, road.waitForItem(QStringLiteral("downloadButton0"), 10000));
        ROAD_VERIFY(road, road.waitFor([this] { return offlineBadgeShown(); }));
        ROAD_VERIFY(road, road.waitFor([this] { return downloadProperty("progress") >= 1; }));

        // The stored book opens, with the mark made before.
        ROAD_VERIFY(road, road.click(QStringLiteral("readButton0")));
        ROAD_VERIFY(road, road.waitForRoute(QStringLiteral("/Reader")));
        ROAD_VERIFY(road, road.waitForItem(QStringLiteral("pageImage0"), 20000));
        ROAD_VERIFY(road, road.waitFor([this] { return countNamed(road.item(QStringLiteral("pageOverlay0")), QStringLiteral("annotationLine")) >= 1; },
                          10000));
    }

    void aHighlightMadeOfflineReachesTheServiceOnce()
    {
        auto *reader = shell::ServiceRegistry::instance()->find<reader::ReaderController>();
        QVERIFY(reader);
        const int marksBefore = countNamed(road.item(QStringLiteral("pageOverlay0")), QStringLiteral("annotationLine"));
        ROAD_VERIFY(road, road.click(QStringLiteral("tool_highlight")));
        ROAD_VERIFY(road, road.waitFor([reader] { return reader->layout()->isLaidOut(reader->pageIndex()); }, 10000));
        const auto span = wordsToDrag(reader);
        QVERIFY2(span, "two words of one line in view");
        ROAD_VERIFY(road, road.drag(QStringLiteral("pagePointer"), span->first, span->second));
        ROAD_VERIFY(road, road.waitFor([&] {
            return countNamed(road.item(QStringLiteral("pageOverlay0")), QStringLiteral("annotationLine")) > marksBefore;
        }));

        // The service comes back; nobody tells the client, and the highlight reaches it once.
        ROAD_VERIFY(road, road.restartStore());
        ROAD_VERIFY(road, road.waitFor([this] { return !offlineBadgeShown(); }, 10000));
        const bool reached = road.waitFor([this] { return annotationsOnService().size() == remoteBefore + 1; }, 20000);
        QVERIFY2(reached, QJsonDocument(annotationsOnService()).toJson().constData());
        // Once, and only once.
        road.passTime(10000);
        QCOMPARE(annotationsOnService().size(), remoteBefore + 1);
    }

    void cleanupTestCase()
    {
        road.stopClient();
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestOfflineRoad)
#include "tst_offline_road.moc"
