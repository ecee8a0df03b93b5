// The store search bar in a user's hands, against pagora-store: typing, Backspace to an empty
// field and typing again, the clear button, and the window losing and regaining the focus (the
// user goes to the browser to pay and comes back). Presses and keys only.

#include "key_typing.h"
#include "screen_host.h"
#include "tst_store_support.h"

#include "features/search/SearchController.h"
#include "features/search/SearchResultsModel.h"
#include "ui/cpp/Fonts.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Pagora_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_UiPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_FeaturesPlugin)

using namespace pagora;
using test::ScreenHost;

class TestStoreSearchScreen : public QObject
{
    Q_OBJECT

    test::StoreFixture f;
    std::unique_ptr<search::SearchController> search;
    std::unique_ptr<ScreenHost> host;
    QString query;

    QString fieldText() const { return host->item(QStringLiteral("searchField"))->property("text").toString(); }

    // The results on screen: the panel open with at least one row.
    bool showsResults() const
    {
        return host->shows(QStringLiteral("searchPanel")) && host->shows(QStringLiteral("searchResults"))
               && host->item(QStringLiteral("searchPanel"))->height() > 0;
    }

    // Lets the debounce pass, then the service answer.
    void afterTyping()
    {
        f.timers->advance(search::SearchController::kDebounceMs);
        f.settle([&] { return search->searchState() != search::SearchController::Loading; }, 5000);
        QCoreApplication::processEvents();
    }

    void typeInField(const QString &text)
    {
        host->click(QStringLiteral("searchField"));
        QTRY_VERIFY(host->item(QStringLiteral("searchField"))->hasActiveFocus());
        test::typeText(host->window, text);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(ui::installFonts());
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        QVERIFY2(f.start(), "pagora-store did not start");
        // Two letters of a title of the catalogue: a query with answers.
        const QString title = f.catalogue().value(0).value(QStringLiteral("title")).toString();
        query = title.left(2);
        QVERIFY(!query.trimmed().isEmpty() && query.size() == 2);
    }
    void init()
    {
        f.beginTest();
        search = std::make_unique<search::SearchController>();
        search->runInit();
        host = std::make_unique<ScreenHost>(QStringLiteral("StoreSearchBar"), false, search.get());
        QVERIFY(host->exposed);
    }
    void cleanup()
    {
        QVERIFY2(host->warnings.isEmpty(), qPrintable(host->warnings.join(QLatin1Char('\n'))));
        host.reset();
        search.reset();
        f.endTest();
    }

    void typingAgainAfterAnEmptyFieldShowsTheAnswer()
    {
        typeInField(query);
        afterTyping();
        QTRY_VERIFY(showsResults());
        QTest::keyClick(host->window, Qt::Key_Backspace);
        QTest::keyClick(host->window, Qt::Key_Backspace);
        QCOMPARE(fieldText(), QString());
        afterTyping();
        QTRY_VERIFY(!host->shows(QStringLiteral("searchPanel")));
        // Typing again, without touching anything else.
        test::typeText(host->window, query);
        afterTyping();
        QTRY_VERIFY(showsResults());
        QVERIFY(search->results()->count() > 0);
    }

    void clearButtonEmptiesTheFieldAndClosesTheResults_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("with results") << QString();
        QTest::newRow("nothing found") << QStringLiteral("zqxv");
    }
    void clearButtonEmptiesTheFieldAndClosesTheResults()
    {
        QFETCH(QString, typed);
        const QString text = typed.isEmpty() ? query : typed;
        typeInField(text);
        afterTyping();
        QTRY_VERIFY(host->shows(QStringLiteral("searchPanel")));
        QCOMPARE(host->shows(QStringLiteral("searchNotFound")), !typed.isEmpty());
        host->click(QStringLiteral("searchAction"));
        QCOMPARE(fieldText(), QString());
        f.timers->advance(search::SearchController::kDebounceMs);
        QCoreApplication::processEvents();
        QVERIFY(!host->shows(QStringLiteral("searchNotFound")));
        QVERIFY(!host->shows(QStringLiteral("searchPanel")));
        // The field keeps the focus: typing searches again.
        QVERIFY(host->item(QStringLiteral("searchField"))->hasActiveFocus());
        test::typeText(host->window, query);
        afterTyping();
        QTRY_VERIFY(showsResults());
    }

    // The user leaves for another window (the browser, to pay) and comes back: the field gets its
    // focus back by itself, and no search panel opens over the screen.
    void focusComingBackOpensNothing()
    {
        typeInField(query);
        afterTyping();
        QTRY_VERIFY(showsResults());
        QWindow other;
        other.resize(100, 100);
        other.show();
        other.requestActivate();
        QTRY_VERIFY(!host->item(QStringLiteral("searchField"))->hasActiveFocus());
        QTRY_VERIFY(!host->shows(QStringLiteral("searchPanel")));
        other.hide();
        host->window->requestActivate();
        QTRY_VERIFY(host->item(QStringLiteral("searchField"))->hasActiveFocus());
        f.timers->advance(1000);
        QCoreApplication::processEvents();
        QVERIFY(!host->shows(QStringLiteral("searchPanel")));
        QTRY_VERIFY(!host->shows(QStringLiteral("searchDim")));
        QCOMPARE(fieldText(), QString());
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestStoreSearchScreen)
#include "tst_store_search_screen.moc"
