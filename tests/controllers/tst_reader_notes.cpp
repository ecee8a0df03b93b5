// Notes, against pagora-store in virtual time: a note on a saved highlight (added, changed,
// emptied), a note typed before the service has answered, free notes pinned to a page (added,
// changed, removed), and the request bodies of an empty note.
#include "tst_reader_support.h"

#include "core/annotation/TemporaryToken.h"
#include "features/reader/opening/AccountsRepo.h"
#include "features/reader/view/PaperController.h"
#include "features/reader/annotations/ReaderAnnotations.h"
#include "features/reader/view/ReaderLayout.h"
#include "features/reader/view/ReaderInteraction.h"
#include "features/reader/view/ReaderSelection.h"
#include "support/MiniHttpServer.h"

#include <QRandomGenerator>
#include <QUrlQuery>

using namespace pagora;
using pagora::reader::PaperController;
using pagora::reader::ReaderController;
using pagora::reader::ReaderStore;

namespace {

// Shared keys for the annotation maps of the reader and for the JSON objects of the service, so
// one spelling serves both sides of a comparison.
const QString kText = QStringLiteral("text");
const QString kToken = QStringLiteral("token");

// Linear search that returns a copy of the first entry with this token. No match gives an empty
// map, so callers test isEmpty() for absence, and value() on the result reads as an empty string.
QVariantMap withToken(const QVariantList &list, const QString &token)
{
    for (const QVariant &v : list) {
        if (v.toMap().value(kToken).toString() == token)
            return v.toMap();
    }
    return {};
}

// What the note box holds for a new free note pinned at (x, y) of the page.
QVariantMap newFreeNote(double x, double y, const QString &text)
{
    // There is no "token" key, which is what makes this a new note: the change step in
    // freeNoteIsAddedChangedAndRemoved passes a map that has one. The position is a single entry
    // in "points", with "start" and "end" left as empty maps.
    return {{QStringLiteral("color"), QStringLiteral("#4634eb")},
            {kText, text},
            {QStringLiteral("type"), QStringLiteral("shape")},
            {QStringLiteral("properties"),
             QVariantMap{{QStringLiteral("start"), QVariantMap()},
                         {QStringLiteral("points"), QVariantList{QVariantMap{{QStringLiteral("x"), x}, {QStringLiteral("y"), y}}}},
                         {QStringLiteral("end"), QVariantMap()}}}};
}

// What the annotation box holds for a saved highlight opened from the page.
QVariantMap boxFor(const QVariantMap &saved, const QVariant &text)
{
    // Copies just "start" and "end" out of the saved properties; anything else in the saved map is
    // left behind. The text is a QVariant so that a caller can pass an invalid one for "no note";
    // the key is then present but holds no value.
    const QVariantMap properties = saved.value(QStringLiteral("properties")).toMap();
    return {{QStringLiteral("color"), saved.value(QStringLiteral("color"))},
            {kToken, saved.value(kToken)},
            {kText, text},
            {QStringLiteral("type"), saved.value(QStringLiteral("type"))},
            {QStringLiteral("properties"),
             QVariantMap{{QStringLiteral("start"), properties.value(QStringLiteral("start"))},
                         {QStringLiteral("end"), properties.value(QStringLiteral("end"))}}}};
}

} // namespace

// Most tests follow one path: open a book, act through ReaderAnnotations as the note boxes would,
// check the in-memory list and the page's drawn notes, then wait for settled() and compare the
// ReaderStore record and the service's own answer. The fixture f is shared by all tests, so each
// one reads its tokens afresh instead of relying on annotations left by another.
class TestReaderNotes : public QObject
{
    Q_OBJECT

    test::ReaderFixture f;

    // Returns nullptr when a wait runs out, because QVERIFY cannot be used in a function that
    // returns a value; callers must check the pointer. Page 0 has to be laid out first since
    // highlight() takes its words from the layout.
    ReaderController *openLaidOut(const QJsonObject &book)
    {
        ReaderController *reader = f.openBook(book);
        if (!f.waitFor([reader] {
                return reader->opening()->state() == QLatin1String("success") && reader->layout()->isLaidOut(0);
            }))
            return nullptr;
        // Requests started by the opening must be over before a test acts, so that a later
        // pendingRequests() > 0 speaks of the test's own request.
        if (!f.settle([reader] { return reader->annotations()->pendingRequests() == 0; }))
            return nullptr;
        return reader;
    }

    // Highlights words [from, to] of page 0; the (temporary) token.
    QString highlight(ReaderController *reader, int from, int to)
    {
        const QVariantList words = reader->layout()->wordsByPage(0);
        // With to = 2 the page needs at least three words. Too few gives an empty token instead of
        // an out-of-range access; from is expected not to exceed to.
        if (words.size() <= to)
            return {};
        reader->selection()->setSelectionColor(0xffffeb3b);
        reader->annotations()->highlight(words.at(from).toMap(), words.at(to).toMap());
        // Relies on the new highlight being appended to the list at once, before any answer from
        // the service. The token returned here is replaced later, so tests that go on after
        // settled() read it again from the list.
        return reader->annotations()->allAnnotations().constLast().toMap().value(kToken).toString();
    }

    // The annotation as the service holds it now (empty when it has none with that token).
    QJsonObject onService(const QString &bookToken, const QString &token)
    {
        // Asks the service directly with the fixture's own credentials, past the reader and its
        // store, so the answer does not depend on what the reader believes it has saved.
        const QJsonDocument list = test::fetchJson(f.store->baseUrl() + QStringLiteral("/api/e-books/") + bookToken
                                                       + QStringLiteral("/annotations"),
                                                   "GET", {}, f.token);
        for (const QJsonValue &v : list.array()) {
            if (v.toObject().value(kToken).toString() == token)
                return v.toObject();
        }
        return {};
    }

    std::optional<records::AnnotaionModel> stored(const QString &bookToken, const QString &token)
    {
        // The store answers through a future whose result may itself be empty. An unfinished read,
        // an empty result and an unknown token all come back as nullopt.
        auto list = ReaderStore::instance()->annotations(bookToken);
        if (!f.settle([&list] { return list.isFinished(); }) || !list.result())
            return std::nullopt;
        const QList<records::AnnotaionModel> all = *list.result();
        for (const records::AnnotaionModel &a : all) {
            if (a.token() == token)
                return a;
        }
        return std::nullopt;
    }

    // The note box's confirm on a saved highlight: the field's text goes into the box, then the change.
    void confirmHighlightNote(ReaderController *reader, const QString &token, const QString &text)
    {
        // The lookup works for temporary and saved tokens alike, as long as the token is in the
        // list now. updateAnnotation() takes no arguments, so the text and the box must both be
        // set before it. An empty text is put in the box as an invalid QVariant, not as an empty
        // string.
        const QVariantMap saved = withToken(reader->annotations()->allAnnotations(), token);
        reader->annotations()->updateAnnotationText(text);
        reader->annotations()->setAnnotationBoxData(boxFor(saved, text.isEmpty() ? QVariant() : QVariant(text)));
        reader->annotations()->updateAnnotation();
    }

    // Requests and store writes must both be at zero in the same check. Call this before reading
    // stored() or onService(), as either may lag behind the in-memory list until then.
    bool settled(ReaderController *reader)
    {
        return f.settle([reader] {
            return reader->annotations()->pendingRequests() == 0 && reader->annotations()->pendingWrites() == 0;
        });
    }

private slots:
    // Qt Test runs this once before the tests, and a failure here keeps them from running.
    void initTestCase() { QVERIFY2(f.start(), "pagora-store with a signed-in demo user"); }
    // Runs before each test function, and again for each row of a data-driven one; cleanup()
    // follows in the same way, also after a failed check.
    void init() { f.beginTest(); }
    void cleanup() { f.endTest(); }

    // Each row is a sequence of texts confirmed one after another on the same highlight. The last
    // one is what the reopened book must show; QString() stands for a note that was emptied.
    void noteOnAHighlightIsAddedChangedAndEmptied_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("add") << QStringList{QStringLiteral("یادداشت اول")};
        QTest::newRow("add then change") << QStringList{QStringLiteral("first"), QStringLiteral("دوم, second")};
        QTest::newRow("add then empty") << QStringList{QStringLiteral("first"), QString()};
    }

    void noteOnAHighlightIsAddedChangedAndEmptied()
    {
        QFETCH(QStringList, texts);
        const QJsonObject book = f.library.first();
        const QString bookToken = f.bookToken(book);
        ReaderController *reader = openLaidOut(book);
        QVERIFY(reader);
        // The returned token is dropped on purpose: it is the temporary one, and the rest of the
        // test needs the token that replaces it once the add has settled.
        highlight(reader, 0, 2);
        QVERIFY(settled(reader));
        const QString token = reader->annotations()->allAnnotations().constLast().toMap().value(kToken).toString();
        QVERIFY(!core::TemporaryToken::looksTemporary(token));

        for (const QString &text : texts) {
            confirmHighlightNote(reader, token, text);
            // These checks come before settled(), so they require the change to show in the list
            // and on the page without waiting for the service.
            QVERIFY(!reader->annotations()->updatingAnnotation());
            QVERIFY(!reader->annotations()->showUpdatedButtons());
            const QVariantMap local = withToken(reader->annotations()->allAnnotations(), token);
            QVERIFY(!local.isEmpty());
            // The note is the annotation's "text", and an empty one is none at all.
            QCOMPARE(local.contains(kText), !text.isEmpty());
            // A missing key also reads as an empty string, so this comparison alone cannot tell
            // "no text" from "empty text"; the contains() check before it does. In "add then
            // empty" the key is present after "first" and must be gone after the second round.
            QCOMPARE(local.value(kText).toString(), text);
            const QVariantMap drawn = withToken(reader->getPaperController(0)->pageAnnotations(), token);
            QCOMPARE(drawn.value(kText).toString(), text);
            // The box map carries no "lines", so this shows that changing the note does not cost
            // the highlight its drawn shape.
            QVERIFY(!drawn.value(QStringLiteral("lines")).toList().isEmpty());

            QVERIFY(settled(reader));
            const std::optional<records::AnnotaionModel> kept = stored(bookToken, token);
            QVERIFY(kept);
            // value_or() makes an absent text and an empty one look alike, hence the second check
            // on the JSON, where an emptied note must leave no key.
            QCOMPARE(kept->text().value_or(QString()), text);
            QCOMPARE(kept->toJson().contains(kText), !text.isEmpty());
            const QJsonObject remote = onService(bookToken, token);
            QVERIFY(!remote.isEmpty());
            QCOMPARE(remote.contains(kText), !text.isEmpty());
            QCOMPARE(remote.value(kText).toString(), text);
            QCOMPARE(remote.value(QStringLiteral("type")).toString(), QStringLiteral("highlight"));
        }

        // Still there, note and all, on the next opening.
        f.closeBook();
        // The controller from the first opening is not used after closeBook(); a new one is
        // fetched and must list the annotation under the same token.
        ReaderController *again = openLaidOut(book);
        QVERIFY(again);
        const QVariantMap local = withToken(again->annotations()->allAnnotations(), token);
        QCOMPARE(local.value(kText).toString(), texts.constLast());
        // The page may receive its annotations later than the list does, so this is waited for,
        // not checked at once.
        QVERIFY(f.waitFor([again, token] { return !withToken(again->getPaperController(0)->pageAnnotations(), token).isEmpty(); }));
    }

    void noteTypedBeforeTheServiceAnswersIsKept()
    {
        const QJsonObject book = f.library.first();
        const QString bookToken = f.bookToken(book);
        ReaderController *reader = openLaidOut(book);
        QVERIFY(reader);
        const QString temporary = highlight(reader, 3, 4);
        QVERIFY(core::TemporaryToken::looksTemporary(temporary));
        // The add is still on its way: the note is made on the temporary one.
        QVERIFY(reader->annotations()->pendingRequests() > 0);
        // The change is addressed to the temporary token while the add is in flight, so the text
        // has to be carried over to the annotation once it gets its lasting token.
        confirmHighlightNote(reader, temporary, QStringLiteral("quick note"));
        QVERIFY(settled(reader));

        // The temporary token no longer finds the annotation, so it is taken by position, as the
        // last one in the list.
        const QVariantMap local = reader->annotations()->allAnnotations().constLast().toMap();
        const QString token = local.value(kToken).toString();
        QVERIFY(!core::TemporaryToken::looksTemporary(token));
        QCOMPARE(local.value(kText).toString(), QStringLiteral("quick note"));
        QCOMPARE(withToken(reader->getPaperController(0)->pageAnnotations(), token).value(kText).toString(),
                 QStringLiteral("quick note"));
        QCOMPARE(stored(bookToken, token)->text().value_or(QString()), QStringLiteral("quick note"));
        QCOMPARE(onService(bookToken, token).value(kText).toString(), QStringLiteral("quick note"));
    }

    void noteTypedWithTheSelectionGoesWithTheHighlight()
    {
        const QJsonObject book = f.library.first();
        const QString bookToken = f.bookToken(book);
        ReaderController *reader = openLaidOut(book);
        QVERIFY(reader);
        // Set before the highlight exists and never confirmed through updateAnnotation(): the add
        // itself has to pick up the pending text.
        reader->annotations()->updateAnnotationText(QStringLiteral("typed first"));
        highlight(reader, 5, 6);
        QVERIFY(settled(reader));
        const QVariantMap local = reader->annotations()->allAnnotations().constLast().toMap();
        const QString token = local.value(kToken).toString();
        QVERIFY(!core::TemporaryToken::looksTemporary(token));
        QCOMPARE(local.value(kText).toString(), QStringLiteral("typed first"));
        QCOMPARE(onService(bookToken, token).value(kText).toString(), QStringLiteral("typed first"));
    }

    void freeNoteAddedOfflineStaysAcrossOpenings()
    {
        const QJsonObject book = f.library.first();
        const QString bookToken = f.bookToken(book);
        ReaderController *reader = openLaidOut(book);
        QVERIFY(reader);
        reader::ReaderAccount::instance()->setConnected(false);
        reader->annotations()->setAnnotationBoxDataText(newFreeNote(0.1, 0.4, QStringLiteral("offline")));
        reader->annotations()->AnnotationTexts();
        // Being offline must not leave anything pending. The wait ends, yet the token stays
        // temporary because no answer came to replace it, and the store holds the note under that
        // token.
        QVERIFY(settled(reader));
        const QString token = reader->annotations()->allAnnotations().constLast().toMap().value(kToken).toString();
        QVERIFY(core::TemporaryToken::looksTemporary(token));
        QCOMPARE(stored(bookToken, token)->text().value_or(QString()), QStringLiteral("offline"));
        f.closeBook();

        ReaderController *again = openLaidOut(book);
        QVERIFY(again);
        QCOMPARE(withToken(again->annotations()->allAnnotations(), token).value(kText).toString(), QStringLiteral("offline"));
        // Free notes are read from pageNoteAnnotations(), while highlights are read from
        // pageAnnotations().
        QVERIFY(f.waitFor([again, token] {
            return withToken(again->getPaperController(0)->pageNoteAnnotations(), token).value(kText).toString()
                == QLatin1String("offline");
        }));
    }

    // After a note is saved the text toolbar closes; a plain selection's note opens again in the
    // note box under its new token, otherwise the page takes the pointer as before.
    void savedNoteClosesTheToolbar_data()
    {
        QTest::addColumn<bool>("plainSelection");
        QTest::newRow("plain selection") << true;
        QTest::newRow("chosen colour") << false;
    }

    void savedNoteClosesTheToolbar()
    {
        QFETCH(bool, plainSelection);
        ReaderController *reader = openLaidOut(f.library.first());
        QVERIFY(reader);
        reader::ReaderSelection *selection = reader->selection();
        reader::ReaderAnnotations *notes = reader->annotations();
        // The colour is what tells the two cases apart: selectionHighlightColor means a plain
        // selection, any other value here a chosen highlight colour.
        selection->setSelectionColor(plainSelection ? reader::ReaderSelection::selectionHighlightColor : 0xffffeb3bu);
        notes->updateAnnotationJustText(QStringLiteral("pinned"));
        selection->interaction()->openNoteBox(newFreeNote(0.1, 0.3, QStringLiteral("pinned")), true);
        notes->AnnotationTexts();
        const QString token = notes->allAnnotations().constLast().toMap().value(kToken).toString();

        // Checked before settled(), so the token compared below is the one the note has right
        // after AnnotationTexts(). In the chosen-colour row the box must hold no token, which
        // reads as an empty string and equals QString().
        QCOMPARE(selection->textToolbarOpen(), plainSelection);
        QCOMPARE(notes->annotationBoxDataText().value(kToken).toString(), plainSelection ? token : QString());
        QVERIFY(!selection->disableGestures());
        QVERIFY(settled(reader));
    }

    void freeNoteIsAddedChangedAndRemoved()
    {
        const QJsonObject book = f.library.first();
        const QString bookToken = f.bookToken(book);
        ReaderController *reader = openLaidOut(book);
        QVERIFY(reader);
        reader::ReaderAnnotations *notes = reader->annotations();

        // Added: drawn at once under a temporary token, then under the service's.
        notes->updateAnnotationJustText(QStringLiteral("pinned"));
        QVERIFY(notes->showUpdatedButtons());
        notes->setAnnotationBoxDataText(newFreeNote(0.1, 0.25, QStringLiteral("pinned")));
        notes->AnnotationTexts();
        const QString temporary = notes->allAnnotations().constLast().toMap().value(kToken).toString();
        QVERIFY(core::TemporaryToken::looksTemporary(temporary));
        QVariantMap drawn = withToken(reader->getPaperController(0)->pageNoteAnnotations(), temporary);
        QCOMPARE(drawn.value(kText).toString(), QStringLiteral("pinned"));
        QVERIFY(settled(reader));
        const QVariantMap added = notes->allAnnotations().constLast().toMap();
        const QString token = added.value(kToken).toString();
        QVERIFY2(!core::TemporaryToken::looksTemporary(token), qPrintable(token));
        QCOMPARE(added.value(QStringLiteral("type")).toString(), QStringLiteral("shape"));
        QCOMPARE(added.value(QStringLiteral("page_index")).toInt(), 0);
        drawn = withToken(reader->getPaperController(0)->pageNoteAnnotations(), token);
        QCOMPARE(drawn.value(kText).toString(), QStringLiteral("pinned"));
        QCOMPARE(onService(bookToken, token).value(kText).toString(), QStringLiteral("pinned"));
        QCOMPARE(stored(bookToken, token)->text().value_or(QString()), QStringLiteral("pinned"));

        // Changed: the saved note (with its token) in the box, a new text confirmed.
        QVariantMap box = added;
        // The copy of the saved map keeps its token, and with it AnnotationTexts() changes the
        // existing note instead of adding another. The lookups below use that same token to
        // confirm it.
        box.insert(kText, QStringLiteral("moved on"));
        notes->updateAnnotationJustText(QStringLiteral("moved on"));
        notes->setAnnotationBoxDataText(box);
        notes->AnnotationTexts();
        QCOMPARE(withToken(notes->allAnnotations(), token).value(kText).toString(), QStringLiteral("moved on"));
        QCOMPARE(withToken(reader->getPaperController(0)->pageNoteAnnotations(), token).value(kText).toString(),
                 QStringLiteral("moved on"));
        QVERIFY(settled(reader));
        QCOMPARE(onService(bookToken, token).value(kText).toString(), QStringLiteral("moved on"));
        QCOMPARE(stored(bookToken, token)->text().value_or(QString()), QStringLiteral("moved on"));

        // Removed from the note box.
        notes->setAnnotationBoxData(withToken(notes->allAnnotations(), token));
        bool confirmed = false;
        // The note must leave the list and the page at once, while the callback reports later. It
        // writes to a local through a reference, so confirmed has to outlive the request and is
        // read after settled().
        notes->removeAnnotation([&confirmed](bool ok) { confirmed = ok; });
        QVERIFY(withToken(notes->allAnnotations(), token).isEmpty());
        QVERIFY(withToken(reader->getPaperController(0)->pageNoteAnnotations(), token).isEmpty());
        QVERIFY(settled(reader));
        QVERIFY(confirmed);
        QVERIFY(onService(bookToken, token).isEmpty());
        QVERIFY(!stored(bookToken, token));
    }

    void noteRemovedBeforeTheServiceAnswersIsGoneThereToo()
    {
        const QJsonObject book = f.library.first();
        const QString bookToken = f.bookToken(book);
        ReaderController *reader = openLaidOut(book);
        QVERIFY(reader);
        reader::ReaderAnnotations *notes = reader->annotations();
        // The random number makes the text unique, so a note left on the service by another run
        // cannot match. Text is the key here because the test never learns which token the service
        // gave this note.
        const QString text = QStringLiteral("gone before it came ") + QString::number(QRandomGenerator::global()->generate());
        notes->setAnnotationBoxDataText(newFreeNote(0.2, 0.5, text));
        notes->AnnotationTexts();
        const QVariantMap pending = notes->allAnnotations().constLast().toMap();
        // Makes sure the removal below really overtakes the add; had the add been answered
        // already, this would be an ordinary removal.
        QVERIFY(notes->pendingRequests() > 0);
        notes->setAnnotationBoxData(pending);
        notes->removeAnnotation();
        QVERIFY(settled(reader));
        for (const QVariant &a : notes->allAnnotations())
            QVERIFY(a.toMap().value(kText).toString() != text);
        // The whole list is fetched and searched by text, as onService() needs a token.
        const QJsonDocument list = test::fetchJson(f.store->baseUrl() + QStringLiteral("/api/e-books/") + bookToken
                                                       + QStringLiteral("/annotations"),
                                                   "GET", {}, f.token);
        for (const QJsonValue &v : list.array())
            QVERIFY(v.toObject().value(kText).toString() != text);
    }

    // The note of a highlight travels as a form field: it must come back from the service as typed.
    void formNoteComesBackUnchanged_data()
    {
        // The rows hold characters with a meaning in form encoding: "+" stands for a space, "%"
        // starts an escape, "&" and "=" divide fields. "%41" would come back as "A" if decoded
        // once too often, and the emoji needs a surrogate pair in UTF-16 and four bytes in UTF-8.
        QTest::addColumn<QString>("text");
        QTest::newRow("C++") << QStringLiteral("C++");
        QTest::newRow("a+b=c") << QStringLiteral("a+b=c");
        QTest::newRow("50%") << QStringLiteral("50%");
        QTest::newRow("%41") << QStringLiteral("%41");
        QTest::newRow("x&y") << QStringLiteral("x&y");
        QTest::newRow("spaces") << QStringLiteral(" two  spaces ");
        QTest::newRow("persian with zwnj") << QStringLiteral("می\u200cخواهم + کتاب");
        QTest::newRow("emoji") << QStringLiteral("\U0001F4DA note");
    }

    void formNoteComesBackUnchanged()
    {
        QFETCH(QString, text);
        const QString bookToken = f.bookToken(f.library.first());
        // Created without a text and without opening the reader, so a text found later can only
        // come from the update being tested.
        const QJsonObject body{{QStringLiteral("type"), QStringLiteral("highlight")},
                               {QStringLiteral("color"), QStringLiteral("#4ea1e4")},
                               {QStringLiteral("properties"), QJsonObject{}}};
        const QJsonDocument created = test::fetchJson(f.store->baseUrl() + QStringLiteral("/api/e-books/") + bookToken
                                                          + QStringLiteral("/pages/0/annotations"),
                                                      "POST", QJsonDocument(body).toJson(QJsonDocument::Compact), f.token);
        const QString token = created.object().value(kToken).toString();
        QVERIFY(!token.isEmpty());
        QFuture<int> sent = reader::AccountsRepo::updateAnnotation(token, QStringLiteral("#4ea1e4"),
                                                                    QStringLiteral("highlight"), text);
        QVERIFY(f.settle([&sent] { return sent.isFinished(); }));
        QCOMPARE(sent.result(), 200);
        QCOMPARE(onService(bookToken, token).value(kText).toString(), text);
        // Takes the annotation off the service again, so later rows and tests do not find it in
        // the book's list.
        test::fetchJson(f.store->baseUrl() + QStringLiteral("/api/annotations/") + token, "DELETE", {}, f.token);
    }

    void emptyNoteIsSentWithoutText()
    {
        const QJsonObject book = f.library.first();
        ReaderController *reader = openLaidOut(book);
        QVERIFY(reader);
        reader::ReaderAnnotations *notes = reader->annotations();
        // The highlight is saved on the real service first: the change below needs a lasting
        // token, and the recorder gives the same answer to every request.
        highlight(reader, 0, 1);
        QVERIFY(settled(reader));
        const QString token = notes->allAnnotations().constLast().toMap().value(kToken).toString();

        // From here on the service is a recorder that accepts everything.
        test::MiniHttpServer recorder;
        QVERIFY(recorder.start());
        recorder.respondWith(200, QJsonDocument(QJsonObject{{QStringLiteral("token"), QStringLiteral("ann-recorded")},
                                                            {QStringLiteral("type"), QStringLiteral("shape")},
                                                            {QStringLiteral("color"), QStringLiteral("#4634eb")},
                                                            {QStringLiteral("created_at"), QStringLiteral("c")},
                                                            {QStringLiteral("updated_at"), QStringLiteral("u")}})
                                          .toJson(QJsonDocument::Compact));
        // The address is process-wide state, so the old one is kept and put back below.
        const QString base = net::ServiceContext::instance().baseAddress();
        net::ServiceContext::instance().setBaseAddress(recorder.baseUrl());

        confirmHighlightNote(reader, token, QString());
        notes->setAnnotationBoxDataText(newFreeNote(0.3, 0.3, QString()));
        notes->AnnotationTexts();
        // The result is held in a variable because a failing QVERIFY returns at once, which would
        // leave the address pointing at a recorder that is gone when the function ends.
        const bool answered = settled(reader);
        net::ServiceContext::instance().setBaseAddress(base);
        QVERIFY(answered);

        // Without a minimum count the loop below would pass on an empty list.
        QVERIFY(recorder.requests().size() >= 3);
        for (const test::MiniHttpServer::Request &r : recorder.requests()) {
            const QString what = QString::fromLatin1(r.method + ' ' + r.target + ' ' + r.body);
            if (r.header("content-type").startsWith("application/x-www-form-urlencoded")) {
                // Form bodies and JSON bodies need different parsers, but the rule is the same:
                // the field must be absent, not sent empty. The method, target and body are
                // printed on failure to show which request broke it.
                QVERIFY2(!QUrlQuery(QString::fromUtf8(r.body)).hasQueryItem(kText), qPrintable(what));
            } else {
                const QJsonObject body = QJsonDocument::fromJson(r.body).object();
                QVERIFY2(!body.contains(kText), qPrintable(what));
            }
        }
        const QVariantMap note = notes->allAnnotations().constLast().toMap();
        // The new free note takes the token from the recorder's fixed answer, which proves the
        // answer was applied; neither that note nor the highlight may have gained a text key.
        QCOMPARE(note.value(kToken).toString(), QStringLiteral("ann-recorded"));
        QVERIFY(!note.contains(kText));
        QVERIFY(!withToken(notes->allAnnotations(), token).contains(kText));
    }
};

#include "support/QmlTestMain.h"
// Stands after the class because it needs the full type. The .moc include has to follow too, since
// the Q_OBJECT class is defined in this source file and not in a header.
PAGORA_TEST_MAIN(TestReaderNotes)
#include "tst_reader_notes.moc"
