#include "tst_reader_support.h"

#include "core/annotation/TemporaryToken.h"
#include "features/reader/EbookRepositoryImp.h"
#include "features/reader/PaperController.h"
#include "features/reader/ReaderAnnotations.h"
#include "features/reader/ReaderLayout.h"
#include "features/reader/ReaderSearch.h"
#include "features/reader/ReaderSelection.h"

using namespace pagora;
using pagora::reader::PaperController;
using pagora::reader::ReaderController;

namespace {

// Counts the annotation list requests and passes everything on to the real repository.
class CountingRepository : public reader::EbookRepositoryImp
{
public:
    int annotationLists = 0;
    QFuture<net::Result<QList<records::AnnotaionModel>>> getAllAnnotation(const reader::EbooksCommand &command) override
    {
        ++annotationLists;
        return reader::EbookRepositoryImp::getAllAnnotation(command);
    }
};

bool hasToken(const QVariantList &list, const QString &token)
{
    for (const QVariant &v : list) {
        if (v.toMap().value(QStringLiteral("token")).toString() == token)
            return true;
    }
    return false;
}

} // namespace

class TestReaderAnnotations : public QObject
{
    Q_OBJECT

    test::ReaderFixture f;

    ReaderController *openLaidOut(const QJsonObject &book, std::shared_ptr<CountingRepository> repository = {})
    {
        auto *reader = new ReaderController();
        if (repository)
            reader->setEbookUsecase(reader::EbookUsecase(repository));
        reader->setRouteArguments({{QStringLiteral("book"), book.toVariantMap()}});
        shell::ServiceRegistry::instance()->put(reader);
        reader->runInit();
        reader->runReady();
        if (!f.waitFor([reader] { return reader->opening()->state() == QLatin1String("success") && reader->layout()->isLaidOut(0); }))
            return nullptr;
        return reader;
    }

    QString highlightFirstWords(ReaderController *reader)
    {
        const QVariantList words = reader->layout()->wordsByPage(0);
        if (words.size() < 3)
            return {};
        reader->selection()->setSelectionColor(0xffffeb3b);
        reader->annotations()->highlight(words.at(0).toMap(), words.at(2).toMap());
        const QVariantList all = reader->annotations()->allAnnotations();
        return all.isEmpty() ? QString() : all.last().toMap().value(QStringLiteral("token")).toString();
    }

private slots:
    void initTestCase() { QVERIFY2(f.start(), "pagora-store with a signed-in demo user"); }
    void init() { f.beginTest(); }
    void cleanup() { f.endTest(); }

    void offlineHighlightKeepsItsTemporaryTokenAcrossOpenings()
    {
        const QJsonObject book = f.library.first();
        ReaderController *reader = openLaidOut(book);
        QVERIFY(reader);
        QVERIFY(f.settle([reader] { return reader->annotations()->pendingRequests() == 0; }));
        reader::ReaderAccount::instance()->setConnected(false);
        const QString token = highlightFirstWords(reader);
        QVERIFY(core::TemporaryToken::looksTemporary(token));
        QVERIFY(hasToken(reader->getPaperController(0)->pageAnnotations(), token));
        const QVariantMap drawn = reader->getPaperController(0)->pageAnnotations().constLast().toMap();
        QVERIFY(!drawn.value(QStringLiteral("lines")).toList().isEmpty());
        QVERIFY(f.settle([reader] { return reader->annotations()->pendingWrites() == 0; }));
        f.closeBook();

        ReaderController *again = openLaidOut(book);
        QVERIFY(again);
        QVERIFY(f.settle([again] { return again->annotations()->pendingRequests() == 0; }));
        QVERIFY(hasToken(again->annotations()->allAnnotations(), token));
        QVERIFY(f.waitFor([again, token] { return hasToken(again->getPaperController(0)->pageAnnotations(), token); }));
    }

    void localCopyMeansNoAnnotationRequest()
    {
        const QJsonObject book = f.library.first();
        auto counting = std::make_shared<CountingRepository>();
        ReaderController *reader = openLaidOut(book, counting);
        QVERIFY(reader);
        QVERIFY(f.settle([reader] { return reader->annotations()->pendingRequests() == 0; }));
        QCOMPARE(counting->annotationLists, 1);
        QVERIFY(f.settle([reader] { return reader->annotations()->pendingWrites() == 0; }));
        f.closeBook();

        auto second = std::make_shared<CountingRepository>();
        ReaderController *again = openLaidOut(book, second);
        QVERIFY(again);
        QVERIFY(f.settle([again] { return again->annotations()->pendingRequests() == 0; }));
        QCOMPARE(second->annotationLists, 0);
    }

    void onlineHighlightGetsTheServiceToken()
    {
        ReaderController *reader = openLaidOut(f.library.first());
        QVERIFY(reader);
        QVERIFY(f.settle([reader] { return reader->annotations()->pendingRequests() == 0; }));
        const QString temporary = highlightFirstWords(reader);
        QVERIFY(core::TemporaryToken::looksTemporary(temporary));
        QVERIFY(f.settle([reader] { return reader->annotations()->pendingRequests() == 0; }));
        const QString confirmed = reader->annotations()->allAnnotations().constLast().toMap().value(QStringLiteral("token")).toString();
        QVERIFY(!confirmed.isEmpty());
        QVERIFY(!core::TemporaryToken::looksTemporary(confirmed));
        QVERIFY(hasToken(reader->getPaperController(0)->pageAnnotations(), confirmed));
        QVERIFY(!hasToken(reader->getPaperController(0)->pageAnnotations(), temporary));
    }

    void confirmedBookmarkRemovedDoesNotComeBack()
    {
        const QJsonObject book = f.library.first();
        ReaderController *reader = openLaidOut(book);
        QVERIFY(reader);
        QVERIFY(f.settle([reader] { return reader->annotations()->pendingRequests() == 0; }));
        const int page = 0;
        reader->setBookmark(page, true);
        QCOMPARE(reader->search()->bookmarks().value(QStringLiteral("0")).toString(), QString());
        QVERIFY(f.settle([reader] { return reader->annotations()->pendingRequests() == 0; }));
        const QString token = reader->search()->bookmarks().value(QStringLiteral("0")).toString();
        QVERIFY2(token.startsWith(QStringLiteral("ann-")), qPrintable(token));
        QVERIFY(reader->getPaperController(page)->bookmarked());

        reader->setBookmark(page, false);
        QVERIFY(f.settle([reader] { return reader->annotations()->pendingRequests() == 0; }));
        QVERIFY(!reader->search()->bookmarks().contains(QStringLiteral("0")));
        QVERIFY(!reader->getPaperController(page)->bookmarked());
        QVERIFY(f.settle([reader] { return reader->annotations()->pendingWrites() == 0; }));
        f.closeBook();

        // From the local copy.
        ReaderController *again = openLaidOut(book);
        QVERIFY(again);
        QVERIFY(f.settle([again] { return again->annotations()->pendingRequests() == 0; }));
        QVERIFY(!again->search()->bookmarks().contains(QStringLiteral("0")));
        QVERIFY(!hasToken(again->annotations()->allAnnotations(), token));
        f.closeBook();

        // And from the service, without a local copy.
        f.endTest();
        f.beginTest();
        ReaderController *fresh = openLaidOut(book);
        QVERIFY(fresh);
        QVERIFY(f.settle([fresh] { return fresh->annotations()->pendingRequests() == 0; }));
        QVERIFY(!hasToken(fresh->annotations()->allAnnotations(), token));
    }

    void bookmarkYieldsNoRectangle()
    {
        ReaderController *reader = openLaidOut(f.library.first());
        QVERIFY(reader);
        QVERIFY(f.settle([reader] { return reader->annotations()->pendingRequests() == 0; }));
        reader::ReaderAccount::instance()->setConnected(false);
        const QString highlight = highlightFirstWords(reader);
        reader->setBookmark(0, true);
        reader->createAnnotationsDataForPage(0);
        const QVariantList drawn = reader->getPaperController(0)->pageAnnotations();
        QVERIFY(hasToken(drawn, highlight));
        for (const QVariant &d : drawn)
            QVERIFY(d.toMap().value(QStringLiteral("type")).toString() != QLatin1String("bookmark"));
    }
};

QTEST_MAIN(TestReaderAnnotations)
#include "tst_reader_annotations.moc"
