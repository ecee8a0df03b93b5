// A book page whose description is hostile: ten thousand nested elements or five megabytes of
// text. The page still shows, with a short description ending in "…", in little memory, and its
// back button answers.

#include "screen_host.h"
#include "tst_store_support.h"

#include "features/bookspage/BooksPageController.h"
#include "support/ResidentMemory.h"
#include "ui/cpp/Fonts.h"

#include <QtQml/qqmlextensionplugin.h>

// Drives the book page screen with a prepared book whose description is extreme in nesting or in
// length. Each data row gives a description and says whether the page should cut it. DescribedBook
// returns that text as the book's details, the controller loads it, and the test reads the result
// from the QML items of the hosted screen. Memory is sampled before the page exists and again
// after the text has been unfolded. The back button is pressed last, because it takes away the
// route that the test pushed itself.
Q_IMPORT_QML_PLUGIN(Pagora_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_UiPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_FeaturesPlugin)

using namespace pagora;
using test::ScreenHost;

namespace {

// The details of one book with the given description; no other books around it.
class DescribedBook : public bookspage::BooksRepositoryImp
{
public:
    explicit DescribedBook(QString description) : m_description(std::move(description)) {}

    // Answers with a finished future, so no service takes part in the details and the description
    // reaches the controller exactly as the data row built it.
    QFuture<net::Result<records::BooksPageModel>> getBooksInfo(const QString &) override
    {
        records::BooksPageModel book;
        book.title = QStringLiteral("کتاب");
        book.description = m_description;
        return QtFuture::makeReadyFuture(net::Result<records::BooksPageModel>::ok(book));
    }
    QFuture<net::Result<Tiles>> getSimilarBooksFromCache(const QString &) override { return none(); }
    QFuture<net::Result<Tiles>> getPublisherBooksFromCache(const QString &) override { return none(); }

private:
    // An empty list counts as success here, so the side lists bring neither tiles nor an error
    // into the memory and text checks.
    static QFuture<net::Result<Tiles>> none() { return QtFuture::makeReadyFuture(net::Result<Tiles>::ok({})); }
    QString m_description;
};

} // namespace

class TestBookDescription : public QObject
{
    Q_OBJECT

private:
    test::StoreFixture f;

private slots:
    void initTestCase()
    {
        QVERIFY(ui::installFonts());
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        QVERIFY2(f.start(), "pagora-store did not start");
    }
    void init() { f.beginTest(); }
    void cleanup() { f.endTest(); }

    void hostileDescription_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("cut");
        // The opening tags alone are 8 × 10000 = 80000 characters, far above the 20000 allowed on
        // screen, while the real text is four letters. The nesting must therefore disappear
        // without the text counting as cut.
        QTest::newRow("lists ten thousand deep")
            << QStringLiteral("<ul><li>").repeated(10000) + QStringLiteral("کتاب") + QStringLiteral("</li></ul>").repeated(10000) << false;
        QTest::newRow("bold, italic and heading ten thousand deep")
            << QStringLiteral("<b><i><h1>").repeated(10000) + QStringLiteral("کتاب") + QStringLiteral("</h1></i></b>").repeated(10000)
            << false;
        // The phrase is nine UTF-16 units, so 5242880 / 9 gives 582542 copies and 5242878 units of
        // text inside one paragraph.
        QTest::newRow("five megabytes") << QStringLiteral("<p>") + QStringLiteral("کتاب خوب ").repeated(5 * 1024 * 1024 / 9)
                                               + QStringLiteral("</p>")
                                        << true;
    }
    void hostileDescription()
    {
        QFETCH(QString, description);
        QFETCH(bool, cut);
        // Sampled after the row's description was built, so the growth measured later comes from
        // the page's work and not from the test data.
        const qint64 before = test::residentKb();
        // The controller below is handed to the host directly. This push only gives the back
        // button a route to leave, and depth is read after it, hence the expected depth - 1 at the
        // end.
        shell::Navigator::instance()->pushNamed(QStringLiteral("/BooksPageScreen"), {{QStringLiteral("token"), "bk"}});
        const int depth = shell::Navigator::instance()->depth();

        // Declared before the host, so it is destroyed after it and the screen does not outlive
        // the controller it is bound to.
        bookspage::BooksPageController page(std::make_shared<DescribedBook>(description));
        ScreenHost host(QStringLiteral("BooksPageScreen"), false, &page);
        QVERIFY(host.exposed);
        page.open({{QStringLiteral("token"), QStringLiteral("bk")}});
        QTRY_VERIFY(host.shows(QStringLiteral("booksPageBody")));
        QTRY_VERIFY(host.shows(QStringLiteral("aboutText")));
        const QString shown = host.find(QStringLiteral("aboutText"))->property("text").toString();
        QVERIFY(shown.size() < 20000);
        // A cut puts the ellipsis inside the last paragraph, before its closing tag. Rows with cut
        // false must not end that way.
        QCOMPARE(shown.endsWith(QStringLiteral("…</p>")), cut);

        // What is shown unfolds whole.
        QQuickItem *text = host.item(QStringLiteral("aboutText"));
        // A description that fits may have no expand control, so the unfolding is checked only
        // where the control is shown.
        if (host.shows(QStringLiteral("aboutExpand"))) {
            host.click(QStringLiteral("aboutExpand"));
            QTRY_COMPARE(text->parentItem()->height(), text->implicitHeight());
        }
        const qint64 after = test::residentKb();
        // A reading of zero or less means no measurement, and the check is skipped. Otherwise the
        // limit is 150 × 1024 = 153600 kB of growth.
        if (before > 0 && after > 0)
            QVERIFY2(after - before < 150 * 1024, qPrintable(QStringLiteral("grew by %1 kB").arg(after - before)));

        host.click(QStringLiteral("booksPageBack"));
        QTRY_COMPARE(shell::Navigator::instance()->depth(), depth - 1);
        QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join(QLatin1Char('\n'))));
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestBookDescription)
#include "tst_book_description.moc"
