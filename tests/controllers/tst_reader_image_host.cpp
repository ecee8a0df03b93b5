// Page images named by full addresses in the service's answers: one on another host is never
// asked for (which book and page the user reads would go there), and the page ends failed.

#include "tst_reader_support.h"

#include "features/reader/view/PaperController.h"
#include "support/MiniHttpServer.h"

using namespace pagora;
using pagora::reader::PaperController;
using pagora::reader::ReaderController;

class TestReaderImageHost : public QObject
{
    Q_OBJECT

    test::ReaderFixture f;

private slots:
    void initTestCase() { QVERIFY2(f.start(), "pagora-store with a signed-in demo user"); }
    void init() { f.beginTest(); }
    void cleanup() { f.endTest(); }

    void imageOnAnotherHostIsRefused()
    {
        // Another host (here another loopback port) that would answer with a page image.
        test::MiniHttpServer elsewhere;
        QVERIFY(elsewhere.start());
        const QByteArray riff("RIFF\x10\0\0\0WEBPVP8 ", 16);
        elsewhere.respondWith(200, riff + QByteArray(64, '\0'), "image/webp");

        const QJsonObject book = f.library.first();
        ReaderController *first = f.openBook(book);
        QVERIFY(f.waitFor([first] { return first->opening()->state() == QLatin1String("success"); }));
        const QJsonObject json = first->currentEbook()->toJson();
        f.closeBook();
        const QByteArray text = QJsonDocument(json).toJson().replace(
            "\"/books/", "\"" + elsewhere.baseUrl().toUtf8() + "/books/");
        records::EbookModelPtr moved = records::EbookModel::fromJson(QJsonDocument::fromJson(text).object());
        QVERIFY(moved);
        f.endTest();
        f.beginTest();
        auto put = reader::ReaderStore::instance()->putEbook(f.bookToken(book), moved);
        QVERIFY(f.settle([&] { return put.isFinished(); }));

        ReaderController *reader = f.openBook(book);
        QVERIFY(f.waitFor([reader] { return reader->opening()->state() == QLatin1String("success"); }));
        PaperController *page0 = reader->getPaperController(0);
        const QString elsewhereBase = elsewhere.baseUrl();
        QVERIFY(f.waitFor([page0, elsewhereBase] { return page0->imagePath().startsWith(elsewhereBase); }));
        QVERIFY(f.waitFor([page0] { return page0->imageStatus() == QLatin1String("failed"); }, 10000));
        f.pump(3000);
        QVERIFY(page0->imageBytes().isEmpty());
        QCOMPARE(elsewhere.requests().size(), 0);
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestReaderImageHost)
#include "tst_reader_image_host.moc"
