/*
 * Opens a book in a real reader controller against the store service run by the fixture, then
 * highlights, bookmarks or removes while the service is slow, failing, unreachable or answering
 * nonsense. The results are compared in four places: the controller's in-memory list, the local
 * copy, the durable pending list and the service itself. The usual path is to open and lay out
 * page 0, let the opening settle, set up the disturbance, act, settle again and then compare. An
 * annotation starts under a temporary token that the service's answer replaces, so it is found
 * again on the service by its position. Waiting before comparing matters, because requests and
 * writes finish in the background.
 */
#include "tst_reader_support.h"

#include "core/annotation/TemporaryToken.h"
#include "features/reader/annotations/AnnotationSync.h"
#include "features/reader/opening/EbookRepositoryImp.h"
#include "features/reader/annotations/PendingAnnotations.h"
#include "storage/CollectionFiles.h"
#include "storage/RecordDatabase.h"
#include "storage/RecordStore.h"
#include "support/MiniHttpServer.h"
#include "shell/AccountController.h"
#include "shell/ConnectionController.h"
#include "net/ServiceContext.h"
#include "features/reader/view/PaperController.h"
#include "features/reader/annotations/ReaderAnnotations.h"
#include "features/reader/view/ReaderLayout.h"
#include "features/reader/search/ReaderSearch.h"
#include "features/reader/view/ReaderSelection.h"

using namespace pagora;
using pagora::reader::PaperController;
using pagora::reader::ReaderController;

namespace {

// Counts the annotation list requests and passes everything on to the real repository.
class CountingRepository : public reader::EbookRepositoryImp
{
public:
    // Goes up when a list is asked for, before the request runs, so a failed request counts as
    // well. Giving each opening its own instance keeps the two counts apart.
    int annotationLists = 0;
    QFuture<net::Result<QList<records::AnnotaionModel>>> getAllAnnotation(const reader::EbooksCommand &command) override
    {
        ++annotationLists;
        return reader::EbookRepositoryImp::getAllAnnotation(command);
    }
};

// Returns the first entry with this token, or an empty map when there is none, so callers can tell
// a miss by isEmpty(). An empty token matches an entry that has no token, which is why it should
// be checked before it is looked up.
QVariantMap withToken(const QVariantList &list, const QString &token)
{
    for (const QVariant &v : list) {
        if (v.toMap().value(QStringLiteral("token")).toString() == token)
            return v.toMap();
    }
    return {};
}

// Compares in the same way as withToken but tells presence apart from content. With an empty token
// it can be true for an entry that has none.
bool hasToken(const QVariantList &list, const QString &token)
{
    for (const QVariant &v : list) {
        if (v.toMap().value(QStringLiteral("token")).toString() == token)
            return true;
    }
    return false;
}

} // namespace

// QtTest runs init and cleanup around each test slot and around each row of a _data slot, while
// the fixture and its service are started once. The tests work on the same first book, so the word
// ranges searched for with onServiceLike differ (7-9, 10-11, 12-14, 12-13, 20-21): a highlight
// left on the service by one test is not counted by another.
class TestReaderAnnotations : public QObject
{
    Q_OBJECT

    test::ReaderFixture f;

    // Success of the opening does not by itself mean there are words to highlight, so the wait
    // also asks for the layout of page 0. It does not wait for the annotations, which may still be
    // loading on return; callers settle separately. On a timeout it returns nullptr, which callers
    // must check. The controller has been handed to the service registry by then and is not
    // deleted here.
    ReaderController *openLaidOut(const QJsonObject &book, std::shared_ptr<CountingRepository> repository = {})
    {
        auto *reader = new ReaderController();
        // Set before runInit and runReady so that requests made from the very start of the opening
        // go through the given repository. Without one the controller keeps its own use case.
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

    // Highlights words 0 to 2 of page 0 and returns the token of the newest annotation, relying on
    // new ones being added at the end of the list. A page with fewer than three words gives an
    // empty token and no highlight.
    QString highlightFirstWords(ReaderController *reader)
    {
        const QVariantList words = reader->layout()->wordsByPage(0);
        if (words.size() < 3)
            return {};
        // A chosen colour makes highlight() store the annotation at once. With the plain selection
        // colour the annotation box would hold it until addAnnotation() is called, and the list
        // read below would not have it yet.
        reader->selection()->setSelectionColor(0xffffeb3b);
        reader->annotations()->highlight(words.at(0).toMap(), words.at(2).toMap());
        const QVariantList all = reader->annotations()->allAnnotations();
        return all.isEmpty() ? QString() : all.last().toMap().value(QStringLiteral("token")).toString();
    }

    // Asks the store directly instead of going through the reader, and uses the store's own
    // address instead of the one in ServiceContext. It therefore still sees the real service while
    // a test has pointed the client elsewhere. An answer that is not a JSON array comes out as an
    // empty array.
    QJsonArray onService(const QString &bookToken)
    {
        return test::fetchJson(f.store->baseUrl() + QStringLiteral("/api/e-books/") + bookToken
                                   + QStringLiteral("/annotations"),
                               "GET", {}, f.token)
            .array();
    }

    // The service's annotations placed where the local one is.
    QJsonArray onServiceLike(const QString &bookToken, const QVariantMap &local)
    {
        QJsonArray same;
        // The local properties come from a QVariantMap, the remote ones from parsed JSON. Writing
        // the local ones out and parsing them once more gives both the same number and value
        // types, and QJsonObject keeps its keys sorted, so equal positions give equal text. The
        // token plays no part, since it changes when the service answers.
        const QJsonObject where = QJsonObject::fromVariantMap(local.value(QStringLiteral("properties")).toMap());
        const QByteArray key = QJsonDocument(QJsonDocument::fromJson(QJsonDocument(where).toJson()).object()).toJson();
        for (const QJsonValue &v : onService(bookToken)) {
            const QJsonObject p = v.toObject().value(QStringLiteral("properties")).toObject();
            if (QJsonDocument(p).toJson() == key && v.toObject().value(QStringLiteral("page_index")).toInt() == 0)
                same.append(v);
        }
        return same;
    }

    // No value means the read did not finish in time; an empty list means it finished and found no
    // annotations. Callers that use value_or treat both as empty, and their checks then fail
    // because the expected annotation is absent.
    std::optional<QList<records::AnnotaionModel>> localCopy(const QString &bookToken)
    {
        auto list = reader::ReaderStore::instance()->annotations(bookToken);
        if (!f.settle([&list] { return list.isFinished(); }))
            return std::nullopt;
        return list.result();
    }

    // Looks the record up by its key instead of going through PendingAnnotations, so it shows what
    // is really stored. Tests read found() == false as nothing waiting to be sent. If the wait
    // runs out, result() still blocks until the lookup is finished.
    storage::StoredValue pendingList(const QString &bookToken)
    {
        auto value = reader::ReaderStore::instance()->records()->lookup(QStringLiteral("ebooks"),
                                                                        reader::PendingAnnotations::key(bookToken));
        f.settle([&value] { return value.isFinished(); });
        return value.result();
    }

    // Waits for the shared AnnotationSync to be idle and, when a reader is given, for that
    // reader's own requests too. After closeBook() call it without a reader: the sync outlives the
    // book, the controller must not be asked any more. Local writes counted by pendingWrites() are
    // not part of the condition.
    bool settled(ReaderController *reader = nullptr)
    {
        return f.settle([reader] {
            return reader::AnnotationSync::instance()->activity() == 0
                && (!reader || reader->annotations()->pendingRequests() == 0);
        }, 30000);
    }

    // Both indexes are inclusive and count the words of page 0, so a call with 7 and 9 marks three
    // words and needs at least ten on the page. A shorter page gives an empty token, which callers
    // check. As in highlightFirstWords, the chosen colour saves the highlight without the box.
    QString highlightWords(ReaderController *reader, int from, int to)
    {
        const QVariantList words = reader->layout()->wordsByPage(0);
        if (words.size() <= to)
            return {};
        reader->selection()->setSelectionColor(0xffffeb3b);
        reader->annotations()->highlight(words.at(from).toMap(), words.at(to).toMap());
        return reader->annotations()->allAnnotations().constLast().toMap().value(QStringLiteral("token")).toString();
    }

private slots:
    void initTestCase() { QVERIFY2(f.start(), "pagora-store with a signed-in demo user"); }
    void init() { f.beginTest(); }
    // Runs even when a QVERIFY has made the test return early. Faults and latency belong to the
    // service shared by the tests, so they are taken back here before the next one starts.
    void cleanup()
    {
        f.store->clearFaults();
        f.store->setLatency(0);
        f.endTest();
    }

    // The reader closes 100 ms after a highlight while the service takes 2 s to answer: the
    // answer still replaces the temporary token in the local copy, and a later delete reaches
    // the service.
    void answerAfterTheReaderClosedStillLands()
    {
        const QJsonObject book = f.library.first();
        const QString bookToken = f.bookToken(book);
        ReaderController *reader = openLaidOut(book);
        QVERIFY(reader);
        QVERIFY(settled(reader));
        // Set after the opening has settled, so that the delay falls on the add and not on loading
        // the book.
        QVERIFY(f.store->setLatency(2000));
        const QString temporary = highlightWords(reader, 7, 9);
        QVERIFY(!temporary.isEmpty());
        // Taken while the reader is still open: the temporary token will be gone later, and the
        // position in this map is what finds the highlight on the service.
        const QVariantMap local = withToken(reader->annotations()->allAnnotations(), temporary);
        // Lets the event loop run for 100 ms, far less than the 2000 ms the answer takes, so the
        // book closes with the add unanswered.
        f.pump(100);
        f.closeBook();
        // The reader is closed, so only the shared sync can be waited for; it is what has to take
        // the late answer.
        QVERIFY(settled());
        QVERIFY(f.store->setLatency(0));

        const QJsonArray remote = onServiceLike(bookToken, local);
        QCOMPARE(remote.size(), 1);
        const QString token = remote.first().toObject().value(QStringLiteral("token")).toString();
        const auto copy = localCopy(bookToken);
        QVERIFY(copy);
        QStringList tokens;
        for (const records::AnnotaionModel &a : *copy)
            tokens.append(a.token().value_or(QString()));
        // Checked as a pair with the next line: the service's token is there and the temporary one
        // is not, so the stored annotation was renamed and not kept a second time beside the old
        // one.
        QVERIFY2(tokens.contains(token), qPrintable(tokens.join(u',')));
        QVERIFY(!tokens.contains(temporary));
        QVERIFY(!pendingList(bookToken).found());

        ReaderController *again = openLaidOut(book);
        QVERIFY(again);
        QVERIFY(settled(again));
        const QVariantMap saved = withToken(again->annotations()->allAnnotations(), token);
        QVERIFY(!saved.isEmpty());
        // removeAnnotation() takes its target from the annotation box, so the box has to be filled
        // first. The map comes from the new reader and carries the service's token, which the
        // service needs to find the annotation.
        again->annotations()->setAnnotationBoxData(saved);
        bool confirmed = false;
        // The callback writes to a local variable, so the test has to settle before it reads the
        // flag. The flag reports the outcome of the removal; the comparison after it looks at the
        // service itself.
        again->annotations()->removeAnnotation([&confirmed](bool ok) { confirmed = ok; });
        QVERIFY(settled(again));
        QVERIFY(confirmed);
        QCOMPARE(onServiceLike(bookToken, local).size(), 0);
    }

    // An add refused by a failing service stays pending (durably), and reaches the service
    // exactly once when it works again: on the next opening, or when the connection returns.
    void addWhileTheServiceFailsReachesItOnceLater_data()
    {
        // With reopen the retry comes from opening the book again. With serviceGone the client
        // must notice the return by itself. With neither, the test changes the connection state by
        // hand.
        QTest::addColumn<bool>("reopen");
        QTest::addColumn<bool>("serviceGone");
        QTest::newRow("next opening") << true << false;
        QTest::newRow("reconnection") << false << false;
        QTest::newRow("the service goes and comes back") << false << true;
    }

    void addWhileTheServiceFailsReachesItOnceLater()
    {
        QFETCH(bool, reopen);
        QFETCH(bool, serviceGone);
        if (serviceGone) {
            // As in the client: the account, whose connection state follows the wire.
            shell::ServiceRegistry::instance()->put(new shell::AccountController);
            reader::ReaderAccount::instance()->setLibrary(f.library);
        }
        // QVERIFY leaves the function at once when it fails. The guard puts the real address back
        // on that path too, so that a failure here does not send later tests to a server that is
        // gone.
        const auto restore = qScopeGuard([this] { net::ServiceContext::instance().setBaseAddress(f.store->baseUrl()); });
        const QJsonObject book = f.library.first();
        const QString bookToken = f.bookToken(book);
        ReaderController *reader = openLaidOut(book);
        QVERIFY(reader);
        QVERIFY(settled(reader));
        if (serviceGone) {
            // Nothing listens where the service was: the add cannot reach it.
            test::MiniHttpServer gone;
            // The server is started to obtain an address and then taken away, which gives the
            // client a well-formed address with nobody behind it.
            QVERIFY(gone.start());
            gone.goAway();
            QVERIFY(net::ServiceContext::instance().setBaseAddress(gone.baseUrl()));
        } else {
            // Matches the path an add is posted to, such as /pages/1/annotations. The list under
            // /e-books/<token>/annotations has no pages part and keeps working, so onService can
            // still be used while adds are refused.
            QVERIFY(f.store->forceStatus(QStringLiteral("/pages/\\d+/annotations"), 503));
        }
        // The three rows mark words 10 to 11 (next opening), 12 to 14 (reconnection) and 12 to 13
        // (service gone). Different ranges keep onServiceLike from counting another row's
        // highlight.
        const QString temporary = highlightWords(reader, reopen ? 10 : 12, reopen ? 11 : serviceGone ? 13 : 14);
        QVERIFY(!temporary.isEmpty());
        const QVariantMap local = withToken(reader->annotations()->allAnnotations(), temporary);
        QVERIFY(settled(reader));
        // Proves that the add really failed. Without this the later count of 1 could come from the
        // first attempt and say nothing about the retry.
        QCOMPARE(onServiceLike(bookToken, local).size(), 0);
        const storage::StoredValue pending = pendingList(bookToken);
        QVERIFY(pending.found());
        QCOMPARE(pending.value().toList().size(), 1);
        QVERIFY(f.store->clearFaults());

        ReaderController *after = reader;
        if (reopen) {
            f.closeBook();
            after = openLaidOut(book);
            QVERIFY(after);
        } else if (serviceGone) {
            // Nobody says it is back: the client finds out by itself within a few seconds.
            QVERIFY(!reader::ReaderAccount::instance()->isConnected());
            QVERIFY(net::ServiceContext::instance().setBaseAddress(f.store->baseUrl()));
            // Three probe intervals leave room for more than one probe, so the wait does not
            // depend on when in an interval the address was restored.
            QVERIFY(f.waitFor([] { return reader::ReaderAccount::instance()->isConnected(); },
                              3 * shell::ConnectionController::kProbeIntervalMs));
        } else {
            // Going to false first makes the second call a real change to connected, which is what
            // the retry has to react to.
            reader::ReaderAccount::instance()->setConnected(false);
            reader::ReaderAccount::instance()->setConnected(true);
        }
        QVERIFY(settled(after));
        const QJsonArray remote = onServiceLike(bookToken, local);
        // Exactly one: 0 would mean the pending add was lost, 2 that it was sent twice.
        QCOMPARE(remote.size(), 1);
        const QString token = remote.first().toObject().value(QStringLiteral("token")).toString();
        // The reader's list, the pending record and the local copy are checked separately, because
        // each can go stale without the others. A copy still holding the temporary token, for
        // instance, would show up only after another opening.
        QVERIFY(hasToken(after->annotations()->allAnnotations(), token));
        QVERIFY(!hasToken(after->annotations()->allAnnotations(), temporary));
        QVERIFY(!pendingList(bookToken).found());
        bool inCopy = false;
        for (const records::AnnotaionModel &a : localCopy(bookToken).value_or(QList<records::AnnotaionModel>()))
            inCopy = inCopy || a.token() == token;
        QVERIFY(inCopy);

        // Once more: nothing is sent twice.
        f.closeBook();
        ReaderController *third = openLaidOut(book);
        QVERIFY(third);
        QVERIFY(settled(third));
        QCOMPARE(onServiceLike(bookToken, local).size(), 1);
        // Takes the highlight away again through the box, under the service's token, so the test
        // ends by undoing its own change.
        third->annotations()->setAnnotationBoxData(withToken(third->annotations()->allAnnotations(), token));
        third->annotations()->removeAnnotation();
        QVERIFY(settled(third));
    }

    void addThenRemoveOfflineSendsNothing()
    {
        const QJsonObject book = f.library.first();
        const QString bookToken = f.bookToken(book);
        ReaderController *reader = openLaidOut(book);
        QVERIFY(reader);
        QVERIFY(settled(reader));
        // The whole number of annotations is compared here, not the position, so that an add sent
        // by mistake shows up wherever it is placed.
        const int before = onService(bookToken).size();
        reader::ReaderAccount::instance()->setConnected(false);
        const QString temporary = highlightWords(reader, 15, 16);
        QVERIFY(!temporary.isEmpty());
        QVERIFY(settled(reader));
        QVERIFY(pendingList(bookToken).found());
        // The service has not seen this annotation, so it is removed under its temporary token, as
        // it stands in the reader's list.
        reader->annotations()->setAnnotationBoxData(withToken(reader->annotations()->allAnnotations(), temporary));
        reader->annotations()->removeAnnotation();
        QVERIFY(settled(reader));
        // The add and the removal cancel out: no record is left, neither the add nor a delete for
        // a token the service does not know.
        QVERIFY(!pendingList(bookToken).found());
        reader::ReaderAccount::instance()->setConnected(true);
        // Reconnecting and opening again are the two occasions on which pending changes are sent,
        // so both are passed before the service is counted.
        f.closeBook();
        ReaderController *again = openLaidOut(book);
        QVERIFY(again);
        QVERIFY(settled(again));
        QCOMPARE(onService(bookToken).size(), before);
        QVERIFY(!hasToken(again->annotations()->allAnnotations(), temporary));
    }

    // A highlight made before the book's first annotation list has arrived is merged with it.
    void highlightMadeWhileTheFirstListIsDelayedSurvives()
    {
        const QJsonObject book = f.library.first();
        const QString bookToken = f.bookToken(book);
        // Enough on the service for the list to take a while when it trickles.
        for (int i = 0; i < 3; ++i) {
            // Posted straight to the store, so the client learns of them from the delayed list.
            // The three cover words 0 to 1 of paragraphs 40, 41 and 42.
            const QJsonObject body{{QStringLiteral("type"), QStringLiteral("highlight")},
                                   {QStringLiteral("color"), QStringLiteral("#4ea1e4")},
                                   {QStringLiteral("properties"),
                                    QJsonObject{{QStringLiteral("start"), QJsonObject{{QStringLiteral("paragraph"), 40 + i},
                                                                                       {QStringLiteral("word"), 0}}},
                                                {QStringLiteral("end"), QJsonObject{{QStringLiteral("paragraph"), 40 + i},
                                                                                     {QStringLiteral("word"), 1}}}}}};
            test::fetchJson(f.store->baseUrl() + QStringLiteral("/api/e-books/") + bookToken
                                + QStringLiteral("/pages/1/annotations"),
                            "POST", QJsonDocument(body).toJson(QJsonDocument::Compact), f.token);
        }
        // Counted instead of assumed to be 3, since the service may already hold others for this
        // book. The totals at the end build on this number.
        const int remote = onService(bookToken).size();
        QVERIFY(remote >= 3);
        // The pattern allows one path part between e-books and annotations, so it slows the list
        // but not an add, whose path has pages/<n> in between.
        QVERIFY(f.store->slowBody(QStringLiteral("e-books/[^/]+/annotations$"), 150, 24));
        ReaderController *reader = openLaidOut(book);
        QVERIFY(reader);
        // The spy sees signals from here on. The list must still be on its way when page 0 is laid
        // out; had it arrived earlier, the wait for the signal below would run out.
        QSignalSpy loaded(reader->annotations(), &reader::ReaderAnnotations::annotationsLoaded);
        QCOMPARE(loaded.size(), 0);
        const QString temporary = highlightWords(reader, 20, 21);
        QVERIFY(!temporary.isEmpty());
        const QVariantMap local = withToken(reader->annotations()->allAnnotations(), temporary);
        QVERIFY(f.settle([&loaded] { return loaded.size() > 0; }, 60000));
        QVERIFY(f.store->clearFaults());
        QVERIFY(settled(reader));
        QCOMPARE(onServiceLike(bookToken, local).size(), 1);
        const QString token = onServiceLike(bookToken, local).first().toObject().value(QStringLiteral("token")).toString();
        QVERIFY(hasToken(reader->annotations()->allAnnotations(), token));
        // With 3 annotations on the service the reader must end up with 4. Fewer would mean the
        // arriving list replaced the early highlight or lost an entry, more that the highlight is
        // there under both tokens.
        QCOMPARE(reader->annotations()->allAnnotations().size(), remote + 1);
        QCOMPARE(localCopy(bookToken).value_or(QList<records::AnnotaionModel>()).size(), remote + 1);
    }

    // A local copy that cannot be read is not an absent one: it is left as it is, the annotations
    // of this opening are kept in memory (and the pending list), and the log says so.
    void unreadableLocalCopyIsLeftUntouched()
    {
        const QJsonObject book = f.library.first();
        const QString bookToken = f.bookToken(book);
        const QByteArray damaged("\x09\x01\xfe damaged beyond reading");
        {
            storage::RecordDatabase raw;
            QVERIFY(raw.open(f.dataDir->filePath(storage::CollectionFiles::fileName(QStringLiteral("ebooks"))),
                             storage::RecordDatabase::Durability::Full));
            QVERIFY(raw.put(reader::ReaderStore::annotationsKey(bookToken), damaged));
        }
        ReaderController *reader = openLaidOut(book);
        QVERIFY(reader);
        QVERIFY(settled(reader));
        // With no usable local copy the annotations have to come from the service, so the numbers
        // agree.
        QCOMPARE(reader->annotations()->allAnnotations().size(), onService(bookToken).size());
        // The highlight gives the reader something to save; without it the damaged record could
        // survive merely because nothing was written.
        const QString temporary = highlightWords(reader, 3, 4);
        QVERIFY(!temporary.isEmpty());
        QVERIFY(settled(reader));
        f.closeBook();
        // Closes the reader's stores so that the file can be opened directly and read as it is on
        // disk.
        reader::ReaderStore::instance()->closeAll();
        storage::RecordDatabase raw;
        QVERIFY(raw.open(f.dataDir->filePath(storage::CollectionFiles::fileName(QStringLiteral("ebooks"))),
                         storage::RecordDatabase::Durability::Full));
        // Compares the stored bytes. A deleted record becomes an empty array, which differs from
        // the damaged bytes, so deletion fails the check as well.
        QCOMPARE(raw.get(reader::ReaderStore::annotationsKey(bookToken)).value_or(QByteArray()), damaged);
    }

    // A service that answers an add with something that is not an annotation: the annotation
    // stays pending under its temporary token, nothing breaks.
    void addAnsweredWithoutAnAnnotationStaysPending_data()
    {
        QTest::addColumn<QByteArray>("body");
        // The rows go from JSON without the fields, through JSON that is not an object and fields
        // of the wrong type, to text that is not JSON and no body at all. They are all sent with
        // status 200, so the status alone does not tell the client that the add failed.
        QTest::newRow("empty object") << QByteArray("{}");
        QTest::newRow("list") << QByteArray("[1,2]");
        QTest::newRow("wrong types") << QByteArray("{\"token\": 5, \"type\": [], \"properties\": \"x\"}");
        QTest::newRow("not json") << QByteArray("<html>busy</html>");
        QTest::newRow("empty") << QByteArray();
    }

    void addAnsweredWithoutAnAnnotationStaysPending()
    {
        QFETCH(QByteArray, body);
        const QJsonObject book = f.library.first();
        const QString bookToken = f.bookToken(book);
        ReaderController *reader = openLaidOut(book);
        QVERIFY(reader);
        QVERIFY(settled(reader));
        // Takes the service's place after the opening has settled, so the book and its annotations
        // come from the real service and the add goes to this one.
        test::MiniHttpServer odd;
        QVERIFY(odd.start());
        odd.respondWith(200, body);
        const QString base = net::ServiceContext::instance().baseAddress();
        net::ServiceContext::instance().setBaseAddress(odd.baseUrl());
        const QString temporary = highlightWords(reader, 4, 5);
        QVERIFY(!temporary.isEmpty());
        // The result is kept and verified after the address is restored. A QVERIFY here would
        // return on failure and leave the client pointed at a server that ends with this function.
        const bool answered = settled(reader);
        net::ServiceContext::instance().setBaseAddress(base);
        QVERIFY(answered);
        // Shows that the add was really sent and answered; otherwise it would be pending simply
        // because it never left.
        QVERIFY(!odd.requests().isEmpty());
        QVERIFY(hasToken(reader->annotations()->allAnnotations(), temporary));
        const storage::StoredValue pending = pendingList(bookToken);
        QVERIFY(pending.found());
        // The pending entry's id is the temporary token, which ties it to the annotation in the
        // reader and in the local copy.
        QCOMPARE(pending.value().toList().first().toMap().value(QStringLiteral("id")).toString(), temporary);
        bool inCopy = false;
        for (const records::AnnotaionModel &a : localCopy(bookToken).value_or(QList<records::AnnotaionModel>()))
            inCopy = inCopy || a.token() == temporary;
        QVERIFY(inCopy);
    }

    // A pending list that cannot be read is set aside under its own key; the annotations of the
    // local copy are all still there.
    void damagedPendingListIsSetAsideAnnotationsKept()
    {
        const QJsonObject book = f.library.first();
        const QString bookToken = f.bookToken(book);
        ReaderController *reader = openLaidOut(book);
        QVERIFY(reader);
        QVERIFY(settled(reader));
        // One word is enough, and its token is not needed: the test compares how many annotations
        // there are before and after the damage.
        highlightWords(reader, 6, 6);
        QVERIFY(settled(reader));
        const int count = reader->annotations()->allAnnotations().size();
        f.closeBook();
        // The sync can still be at work after the book is closed. Waiting for it keeps a late
        // change from replacing the damaged record written below.
        QVERIFY(settled());
        {
            storage::RecordDatabase raw;
            QVERIFY(raw.open(f.dataDir->filePath(storage::CollectionFiles::fileName(QStringLiteral("ebooks"))),
                             storage::RecordDatabase::Durability::Full));
            QVERIFY(raw.put(reader::PendingAnnotations::key(bookToken), QByteArray("\x07\x02 not a list")));
        }
        ReaderController *again = openLaidOut(book);
        QVERIFY(again);
        QVERIFY(settled(again));
        QCOMPARE(again->annotations()->allAnnotations().size(), count);
        QVERIFY(!pendingList(bookToken).found());
        auto keys = reader::ReaderStore::instance()->keys(QStringLiteral("ebooks"));
        QVERIFY(f.settle([&keys] { return keys.isFinished(); }));
        // The filter finds keys containing the pending key followed by .broken-. One match means
        // the damaged record was moved there once and not simply dropped.
        QCOMPARE(keys.result().filter(reader::PendingAnnotations::key(bookToken) + QStringLiteral(".broken-")).size(), 1);
    }

    // An annotation whose in-memory form no longer decodes strictly is kept as it was stored.
    void annotationThatNoLongerDecodesIsKept()
    {
        const QJsonObject book = f.library.first();
        const QString bookToken = f.bookToken(book);
        ReaderController *reader = openLaidOut(book);
        QVERIFY(reader);
        QVERIFY(settled(reader));
        highlightWords(reader, 5, 6);
        QVERIFY(settled(reader));
        const QVariantMap saved = reader->annotations()->allAnnotations().constLast().toMap();
        const QString token = saved.value(QStringLiteral("token")).toString();
        // The copy keeps the token, so the change is aimed at the stored annotation; the colour is
        // the one value that is altered.
        QVariantMap box = saved;
        box.insert(QStringLiteral("color"), 12345); // not a colour text
        reader->annotations()->setAnnotationBoxData(box);
        // A change takes only what is sound from the box: the stored colour stays.
        reader->annotations()->updateAnnotation();
        QVERIFY(settled(reader));
        bool kept = false;
        for (const records::AnnotaionModel &a : localCopy(bookToken).value_or(QList<records::AnnotaionModel>()))
            kept = kept || (a.token() == token && a.color() == saved.value(QStringLiteral("color")).toString());
        QVERIFY(kept);
    }

    void offlineHighlightKeepsItsTemporaryTokenAcrossOpenings()
    {
        const QJsonObject book = f.library.first();
        ReaderController *reader = openLaidOut(book);
        QVERIFY(reader);
        QVERIFY(f.settle([reader] { return reader->annotations()->pendingRequests() == 0; }));
        // Goes offline after the opening's requests are done, so the highlight is the one thing
        // that cannot be sent.
        reader::ReaderAccount::instance()->setConnected(false);
        const QString token = highlightFirstWords(reader);
        QVERIFY(core::TemporaryToken::looksTemporary(token));
        QVERIFY(hasToken(reader->getPaperController(0)->pageAnnotations(), token));
        const QVariantMap drawn = reader->getPaperController(0)->pageAnnotations().constLast().toMap();
        // Being listed for the page is not enough to be seen: the entry needs lines, the geometry
        // the page draws.
        QVERIFY(!drawn.value(QStringLiteral("lines")).toList().isEmpty());
        // The local copy has to be written before the book closes, since the next opening finds
        // the highlight there.
        QVERIFY(f.settle([reader] { return reader->annotations()->pendingWrites() == 0; }));
        f.closeBook();

        ReaderController *again = openLaidOut(book);
        QVERIFY(again);
        QVERIFY(f.settle([again] { return again->annotations()->pendingRequests() == 0; }));
        QVERIFY(hasToken(again->annotations()->allAnnotations(), token));
        // Waits instead of checking at once, because the page's drawing data may follow later than
        // the reader's full list.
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
        // Without this wait the second opening could start before the copy is stored and would
        // have a reason to ask the service again.
        QVERIFY(f.settle([reader] { return reader->annotations()->pendingWrites() == 0; }));
        f.closeBook();

        auto second = std::make_shared<CountingRepository>();
        ReaderController *again = openLaidOut(book, second);
        QVERIFY(again);
        QVERIFY(f.settle([again] { return again->annotations()->pendingRequests() == 0; }));
        // A new repository starts at 0, so this counts the second opening alone: 1 request for the
        // first opening, 0 for this one.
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
        // Read from the end of the list again, so the confirmed annotation is expected to keep the
        // place it had under its temporary token.
        const QString confirmed = reader->annotations()->allAnnotations().constLast().toMap().value(QStringLiteral("token")).toString();
        QVERIFY(!confirmed.isEmpty());
        QVERIFY(!core::TemporaryToken::looksTemporary(confirmed));
        // The page keeps its own list for drawing, so the new token must reach it too; a page left
        // with the old token would offer an annotation that can no longer be found.
        QVERIFY(hasToken(reader->getPaperController(0)->pageAnnotations(), confirmed));
        QVERIFY(!hasToken(reader->getPaperController(0)->pageAnnotations(), temporary));
    }

    // After a save: a plain selection's new highlight opens in the annotation box (under its new
    // token, so its colour, note or removal is one tap away); a highlight made with a chosen colour
    // leaves the box closed and the page taking the pointer as before.
    void savedHighlightReopensInTheBox_data()
    {
        QTest::addColumn<bool>("plainSelection");
        QTest::newRow("plain selection") << true;
        QTest::newRow("chosen colour") << false;
    }

    void savedHighlightReopensInTheBox()
    {
        QFETCH(bool, plainSelection);
        ReaderController *reader = openLaidOut(f.library.first());
        QVERIFY(reader);
        QVERIFY(settled(reader));
        reader::ReaderSelection *selection = reader->selection();
        const QVariantList words = reader->layout()->wordsByPage(0);
        QVERIFY(words.size() > 4);
        // The colour alone decides which way highlight() goes: the plain selection colour opens
        // the box with an unsaved selection, another colour saves directly.
        selection->setSelectionColor(plainSelection ? reader::ReaderSelection::selectionHighlightColor : 0xffffeb3bu);
        reader->annotations()->highlight(words.at(1).toMap(), words.at(3).toMap());
        if (plainSelection) // the box holds the selection until it is saved
            reader->annotations()->addAnnotation();
        const QString token = reader->annotations()->allAnnotations().constLast().toMap().value(QStringLiteral("token")).toString();
        QVERIFY(!token.isEmpty());

        // The expected state equals the row's flag: for a plain selection the box is open and
        // gestures are off, for a chosen colour both are false and the box data has no token.
        QCOMPARE(selection->disableGestures(), plainSelection);
        QCOMPARE(selection->annotationBoxVisible(), plainSelection);
        QCOMPARE(reader->annotations()->annotationBoxData().value(QStringLiteral("token")).toString(),
                 plainSelection ? token : QString());
        if (plainSelection) {
            QVERIFY(!selection->canPan());
            QCOMPARE(selection->selectionType(), QStringLiteral("highlight"));
            // The service's answer renames it in the open box too.
            QVERIFY(settled(reader));
            const QString confirmed = reader->annotations()->allAnnotations().constLast().toMap().value(QStringLiteral("token")).toString();
            // Rules out that both comparisons hold merely because the token did not change; the
            // box must follow the rename, or its next change would go out under the old token.
            QVERIFY(confirmed != token);
            QCOMPARE(reader->annotations()->annotationBoxData().value(QStringLiteral("token")).toString(), confirmed);
        }
    }

    void confirmedBookmarkRemovedDoesNotComeBack()
    {
        const QJsonObject book = f.library.first();
        ReaderController *reader = openLaidOut(book);
        QVERIFY(reader);
        QVERIFY(f.settle([reader] { return reader->annotations()->pendingRequests() == 0; }));
        const int page = 0;
        reader->setBookmark(page, true);
        // Right after the call there is no service token yet. An absent bookmark would read as
        // empty too, so the check after the answer is the one that proves it exists.
        QCOMPARE(reader->search()->bookmarks().value(QStringLiteral("0")).toString(), QString());
        QVERIFY(f.settle([reader] { return reader->annotations()->pendingRequests() == 0; }));
        const QString token = reader->search()->bookmarks().value(QStringLiteral("0")).toString();
        QVERIFY2(token.startsWith(QStringLiteral("ann-")), qPrintable(token));
        QVERIFY(reader->getPaperController(page)->bookmarked());

        reader->setBookmark(page, false);
        QVERIFY(f.settle([reader] { return reader->annotations()->pendingRequests() == 0; }));
        // Uses contains() because a bookmark waiting for its token reads as empty as well; the
        // entry itself has to be gone.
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
        // Offline the highlight keeps its temporary token, so the token read here is still valid
        // when the page's entries are checked.
        reader::ReaderAccount::instance()->setConnected(false);
        const QString highlight = highlightFirstWords(reader);
        reader->setBookmark(0, true);
        // Rebuilds the page's entries explicitly, with both the highlight and the bookmark on page
        // 0, before they are read.
        reader->createAnnotationsDataForPage(0);
        const QVariantList drawn = reader->getPaperController(0)->pageAnnotations();
        // Makes sure the list holds the highlight; over an empty list the loop below would pass
        // without checking anything.
        QVERIFY(hasToken(drawn, highlight));
        for (const QVariant &d : drawn)
            QVERIFY(d.toMap().value(QStringLiteral("type")).toString() != QLatin1String("bookmark"));
    }
};

#include "support/QmlTestMain.h"
// The class with Q_OBJECT is defined in a .cpp file, so its moc output is included after it, at
// the end.
PAGORA_TEST_MAIN(TestReaderAnnotations)
#include "tst_reader_annotations.moc"
