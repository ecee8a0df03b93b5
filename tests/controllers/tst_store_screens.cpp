// The store screens drawn offscreen with live controllers against pagora-store: the book page (and
// its buy sheet), the search bar with results, the bookmarked books; light at 650 and dark at 651
// wide, mirrored like the client. Checks what the user must see, that QML says nothing, and keeps
// a picture of each in $PAGORA_SHOT_DIR when set.

#include "tst_store_support.h"

#include "features/bookmark/BookmarkController.h"
#include "features/bookspage/BooksPageController.h"
#include "features/search/SearchController.h"
#include "ui/cpp/Fonts.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Pagora_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_UiPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_FeaturesPlugin)

using namespace pagora;

namespace {

// A window like the client's holding one screen, handed its controller.
class ScreenHost
{
public:
    ScreenHost(const QString &screen, QObject *controller, bool dark, int height = 860)
    {
        const QByteArray width = QByteArray::number(dark ? 651 : 650);
        const QByteArray qml = QByteArrayLiteral(
            "import QtQuick\nimport QtQuick.Controls\nimport QtQuick.Controls.Material\nimport Pagora.Ui\n"
            "ApplicationWindow {\n"
            "  id: window\n"
            "  required property QtObject pageController\n"
            "  visible: true\n"
            "  Material.theme: PgColors.isDark ? Material.Dark : Material.Light\n"
            "  Material.primary: \"#FF7C09\"; Material.accent: \"#FF7C09\"\n"
            "  Material.background: PgColors.backgroundColor\n"
            "  Material.foreground: PgColors.isDark ? \"#FFE8E1E6\" : \"#FF1D1B1E\"\n"
            "  color: PgColors.backgroundColor\n"
            "  font.family: \"IranSansNum\"\n"
            "  LayoutMirroring.enabled: true; LayoutMirroring.childrenInherit: true\n"
            "  Loader { id: loader; objectName: \"screenLoader\"; anchors.fill: parent }\n"
            "  Component.onCompleted: {\n"
            "    PgColors.isDark = ") + (dark ? "true" : "false") + "\n"
            "    loader.setSource(\"qrc:/qt/qml/Pagora/Features/" + screen.toUtf8() + ".qml\", {controller: window.pageController})\n"
            "  }\n"
            "  width: " + width + "; height: " + QByteArray::number(height) + "\n}\n";
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QObject::connect(&engine, &QQmlEngine::warnings, &engine, [this](const QList<QQmlError> &list) {
            for (const QQmlError &e : list)
                warnings.append(e.toString());
        });
        engine.setInitialProperties({{QStringLiteral("pageController"), QVariant::fromValue(controller)}});
        engine.loadData(qml, QUrl(QStringLiteral("qrc:/tst_store_screens/Host.qml")));
        if (!engine.rootObjects().isEmpty())
            window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        if (window)
            exposed = QTest::qWaitForWindowExposed(window);
    }
    ~ScreenHost()
    {
        // The screen goes before its controller.
        if (window)
            window->close();
    }

    QQuickItem *find(const QString &name) const
    {
        if (!window)
            return nullptr;
        if (QQuickItem *found = findIn(window->contentItem(), name))
            return found;
        // Sheets live in the overlay of the window.
        for (QObject *o : window->findChildren<QObject *>(name)) {
            if (auto *item = qobject_cast<QQuickItem *>(o))
                return item;
        }
        return nullptr;
    }

    static QQuickItem *findIn(QQuickItem *item, const QString &name)
    {
        if (item->objectName() == name)
            return item;
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = findIn(child, name))
                return found;
        }
        return nullptr;
    }

    bool shown(const QString &name) const
    {
        QQuickItem *item = find(name);
        return item && item->isVisible();
    }

    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
    bool exposed = false;
    QStringList warnings;
};

} // namespace

class TestStoreScreens : public QObject
{
    Q_OBJECT

private:
    test::StoreFixture f;
    QString shotDir;

    void shoot(const ScreenHost &host, const QString &name, bool dark)
    {
        // Let the fades and slides finish in real time before the picture.
        QTest::qWait(700);
        if (shotDir.isEmpty())
            return;
        const QString file =
            QStringLiteral("%1/%2-%3.png").arg(shotDir, name, dark ? QStringLiteral("dark") : QStringLiteral("light"));
        QVERIFY(host.window->grabWindow().save(file));
    }

    QString bookToken(int index) { return f.catalogue().value(index).value("token").toString(); }

private slots:
    void initTestCase()
    {
        QVERIFY(ui::installFonts());
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        shotDir = qEnvironmentVariable("PAGORA_SHOT_DIR");
        QVERIFY2(f.start(), "pagora-store did not start");
    }
    void init() { f.beginTest(); }
    void cleanup() { f.endTest(); }

    void themes_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light-650") << false;
        QTest::newRow("dark-651") << true;
    }

    void booksPage_data() { themes_data(); }
    void booksPage()
    {
        QFETCH(bool, dark);
        const QString token = bookToken(0);
        bookspage::BooksPageController page;
        ScreenHost host(QStringLiteral("BooksPageScreen"), &page, dark);
        QVERIFY(host.window && host.exposed);
        page.open({{QStringLiteral("token"), token}});
        // Until the details are in: the page drawn in grey blocks.
        QVERIFY(host.shown(QStringLiteral("booksPagePlaceholder")));
        QVERIFY(f.settle([&] { return page.fetchedOnce() && !page.similarLoading() && !page.publisherLoading(); }));
        QTRY_VERIFY(host.shown(QStringLiteral("booksPageBody")));
        QVERIFY(!host.shown(QStringLiteral("booksPagePlaceholder")));
        QCOMPARE(host.find(QStringLiteral("booksPageTitle"))->property("text").toString(), page.title());
        QVERIFY(host.shown(QStringLiteral("bottomBar")));
        QCOMPARE(host.find(QStringLiteral("mainButton"))->property("text").toString(), QStringLiteral("خرید"));
        QVERIFY(host.shown(QStringLiteral("previewButton")));
        QVERIFY(host.shown(QStringLiteral("factsCard")));
        QVERIFY(host.shown(QStringLiteral("similarRow")));
        QVERIFY(host.find(QStringLiteral("bookRowTile_0")));
        QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join('\n')));
        shoot(host, QStringLiteral("bookspage"), dark);

        // The buy sheet from the main button.
        QMetaObject::invokeMethod(host.find(QStringLiteral("mainButton")), "activated");
        QVERIFY(page.buySheetOpen());
        QTRY_VERIFY(host.find(QStringLiteral("buyOptionsSheet"))->property("opened").toBool());
        QVERIFY(host.find(QStringLiteral("buyOption_3")));
        shoot(host, QStringLiteral("bookspage-buy"), dark);
        QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join('\n')));
    }

    void booksPageWithoutBuying()
    {
        bookspage::BooksPageController page;
        page.open({{QStringLiteral("token"), bookToken(0)}, {QStringLiteral("canBuy"), false}});
        ScreenHost host(QStringLiteral("BooksPageScreen"), &page, false);
        QVERIFY(f.settle([&] { return page.fetchedOnce() && !page.similarLoading() && !page.publisherLoading(); }));
        QTRY_VERIFY(host.shown(QStringLiteral("booksPageBody")));
        QVERIFY(!host.shown(QStringLiteral("bottomBar")));
        QVERIFY(!host.shown(QStringLiteral("similarRow")));
        QVERIFY(!host.shown(QStringLiteral("publisherRow")));
        QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join('\n')));
    }

    void booksPageError()
    {
        QVERIFY(f.store->forceStatus(QStringLiteral("/api/books/"), 500, 1));
        bookspage::BooksPageController page;
        page.open({{QStringLiteral("token"), bookToken(0)}});
        ScreenHost host(QStringLiteral("BooksPageScreen"), &page, true);
        QVERIFY(f.settle([&] { return page.fetchedOnce(); }));
        QTRY_VERIFY(host.shown(QStringLiteral("booksPageError")));
        shoot(host, QStringLiteral("bookspage-error"), true);
        QMetaObject::invokeMethod(host.find(QStringLiteral("booksPageRetry")), "activated");
        QVERIFY(f.settle([&] { return page.hasDetails() && !page.isLoading(); }));
        QTRY_VERIFY(host.shown(QStringLiteral("booksPageBody")));
        QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join('\n')));
    }

    void search_data() { themes_data(); }
    void search()
    {
        QFETCH(bool, dark);
        search::SearchController c;
        ScreenHost host(QStringLiteral("StoreSearchBar"), &c, dark);
        QVERIFY(host.window && host.exposed);
        QVERIFY(!host.shown(QStringLiteral("searchPanel")));
        shoot(host, QStringLiteral("search-closed"), dark);
        auto *field = host.find(QStringLiteral("searchField"));
        field->forceActiveFocus();
        QVERIFY(c.isOpen());
        QTest::keyClicks(host.window, QStringLiteral("ab"));
        QCOMPARE(c.text(), QStringLiteral("ab"));
        // The catalogue's books share a word; search for it.
        const QString word = f.catalogue().value(0).value("title").toString().split(' ').first();
        c.setText(word);
        QVERIFY(f.waitFor([&] { return c.searchState() != search::SearchController::Loading; }));
        QCOMPARE(c.searchState(), search::SearchController::Success);
        QTRY_VERIFY(host.shown(QStringLiteral("searchResults")));
        QVERIFY(host.find(QStringLiteral("searchRow_0")));
        QVERIFY(host.find(QStringLiteral("searchRowTitle"))->property("text").toString().contains(QStringLiteral("<font")));
        shoot(host, QStringLiteral("search-results"), dark);

        c.setText(QStringLiteral("qqqqqqqq"));
        QVERIFY(f.waitFor([&] { return c.searchState() == search::SearchController::Empty; }));
        QTRY_VERIFY(host.shown(QStringLiteral("searchNotFound")));
        shoot(host, QStringLiteral("search-notfound"), dark);
        QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join('\n')));
    }

    void bookmarks_data() { themes_data(); }
    void bookmarks()
    {
        QFETCH(bool, dark);
        for (const QJsonObject &book : f.catalogue().mid(0, 3))
            f.fetch(QStringLiteral("/api/bookmark/create"), "POST",
                    QJsonDocument(QJsonObject{{"book_id", book.value("token")}}).toJson());
        bookmark::BookmarkController c;
        c.runInit();
        ScreenHost host(QStringLiteral("BookmarkScreen"), &c, dark);
        QVERIFY(f.settle([&] { return !c.isLoading(); }));
        QCOMPARE(c.bookmarks()->count(), 3);
        QTRY_VERIFY(host.find(QStringLiteral("bookmarkRow_2")));
        QVERIFY(!host.shown(QStringLiteral("bookmarkEmpty")));
        shoot(host, QStringLiteral("bookmarks"), dark);

        // Removing every mark leaves the empty view.
        for (const records::BooksPageModel &book : QList<records::BooksPageModel>(c.bookmarks()->books()))
            test::await(c.removeFromBookMark(*book.token));
        QTRY_VERIFY(host.shown(QStringLiteral("bookmarkEmpty")));
        shoot(host, QStringLiteral("bookmarks-empty"), dark);
        QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join('\n')));
    }
};

QTEST_MAIN(TestStoreScreens)
#include "tst_store_screens.moc"
