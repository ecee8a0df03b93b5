// The reader in a user's hands, against a real pagora-store: every step is what a user does — a
// mouse press at an item's place in the window, or a key typed — and every check is what the user
// or the service sees (items shown, the toast, the service's own answers, the local copy).

#include "tst_reader_screen_support.h"
#include "support/StillItem.h"
#include "support/VisibleItem.h"

#include "features/reader/annotations/AnnotationSync.h"
#include "features/reader/annotations/PendingAnnotations.h"
#include "features/reader/view/PaperController.h"
#include "features/reader/annotations/ReaderAnnotations.h"
#include "features/reader/view/ReaderInteraction.h"
#include "features/reader/view/ReaderLayout.h"
#include "features/reader/opening/ReaderOpening.h"
#include "features/reader/search/ReaderSearch.h"
#include "features/reader/view/ReaderSelection.h"
#include "features/reader/opening/ReaderStore.h"
#include "features/reader/view/ReaderView.h"
#include "storage/RecordStore.h"
#include "core/PersianDigits.h"
#include "core/annotation/TemporaryToken.h"
#include "records/AnnotaionModel.h"
#include "shell/Navigator.h"
#include "shell/ToastModel.h"
#include "ui/cpp/Fonts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QSemaphore>

#include <tuple>
#include <utility>

Q_IMPORT_QML_PLUGIN(Pagora_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_UiPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_FeaturesPlugin)

using namespace pagora;
using pagora::reader::PaperController;
using pagora::reader::ReaderController;
using pagora::test::ReaderHost;
using pagora::test::drag;
using pagora::test::threeWordsNearMiddle;
using pagora::test::windowPointOfWord;

namespace {

// Types text as a keyboard does, one character at a time (any script).
void typeText(QQuickWindow *window, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(window, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(window, &release);
    }
}

QList<QJsonObject> ofType(const QJsonArray &list, const QString &type)
{
    QList<QJsonObject> out;
    for (const QJsonValue &v : list) {
        if (v.toObject().value(QStringLiteral("type")).toString() == type)
            out.append(v.toObject());
    }
    return out;
}

} // namespace

class TestReaderHands : public QObject
{
    Q_OBJECT

    test::ReaderFixture f;

    QJsonObject firstBook() const { return f.library.first(); }
    QString firstToken() const { return test::ReaderFixture::bookToken(firstBook()); }

    // Opens the first demo book and waits until its first page is drawn and its annotations are
    // loaded, as a user sees it before touching anything.
    ReaderController *openReady()
    {
        ReaderController *reader = test::openReadyBook(f, firstBook());
        if (reader && !f.waitFor([reader] { return reader->annotations()->pendingRequests() == 0; }, 20000))
            return nullptr;
        return reader;
    }

    QJsonArray serviceAnnotations(const QString &book) const
    {
        return test::fetchJson(f.store->baseUrl() + QStringLiteral("/api/e-books/") + book + QStringLiteral("/annotations"),
                               "GET", {}, f.token)
            .array();
    }
    void clearServiceAnnotations(const QString &book) const
    {
        for (const QJsonValue &v : serviceAnnotations(book))
            test::fetchJson(f.store->baseUrl() + QStringLiteral("/api/annotations/") + v.toObject().value("token").toString(),
                            "DELETE", {}, f.token);
    }
    // Puts an annotation on the service before the book is opened (the state a user arrives at).
    QString seedServiceAnnotation(const QString &book, int page, const QJsonObject &body) const
    {
        return test::fetchJson(f.store->baseUrl() + QStringLiteral("/api/e-books/") + book + QStringLiteral("/pages/")
                                   + QString::number(page) + QStringLiteral("/annotations"),
                               "POST", QJsonDocument(body).toJson(QJsonDocument::Compact), f.token)
            .object()
            .value(QStringLiteral("token"))
            .toString();
    }

    // The first three words of the first paragraph, highlighted.
    static QJsonObject firstWordsHighlight()
    {
        const auto at = [](int word) { return QJsonObject{{QStringLiteral("paragraph"), 0}, {QStringLiteral("word"), word}}; };
        return {{QStringLiteral("type"), QStringLiteral("highlight")},
                {QStringLiteral("color"), QStringLiteral("#ffd54f")},
                {QStringLiteral("properties"),
                 QJsonObject{{QStringLiteral("start"), at(0)}, {QStringLiteral("end"), at(2)}, {QStringLiteral("points"), QJsonArray()}}}};
    }
    static QJsonObject bookmarkBody()
    {
        return {{QStringLiteral("type"), QStringLiteral("bookmark")},
                {QStringLiteral("color"), QStringLiteral("#4ea1e4")},
                {QStringLiteral("properties"),
                 QJsonObject{{QStringLiteral("start"), QJsonArray()}, {QStringLiteral("points"), QJsonArray()},
                             {QStringLiteral("end"), QJsonArray()}}}};
    }

    bool settledWithService(ReaderController *reader)
    {
        return f.waitFor([reader] { return reader->annotations()->pendingRequests() == 0; }, 20000);
    }

    void click(ReaderHost &host, QQuickItem *item)
    {
        QVERIFY(item);
        // Some controls fade or slide in on the wall clock: pressed once they are there.
        QVERIFY2(test::waitUntilStill(host.window, item), qPrintable(item->objectName()));
        QTest::mouseClick(host.window, Qt::LeftButton, Qt::NoModifier, test::sceneCentreOf(item).toPoint());
    }

    void longPress(ReaderHost &host, QPoint at)
    {
        QTest::mousePress(host.window, Qt::LeftButton, Qt::NoModifier, at);
        f.pump(reader::ReaderSelection::kLongPressMs + 20);
        QTest::mouseRelease(host.window, Qt::LeftButton, Qt::NoModifier, at);
    }

    static QQuickItem *onShownPage(ReaderHost &host, ReaderController *reader, const QString &name)
    {
        QQuickItem *frame = host.find(QStringLiteral("pageFrame") + QString::number(reader->pageIndex()));
        return frame ? ReaderHost::findIn(frame, name) : nullptr;
    }

    // Waits until the side panel has slid fully in or out (its animation runs on the wall clock).
    static bool panelSettled(ReaderHost &host, bool open)
    {
        QQuickItem *panel = host.find(QStringLiteral("sidePanel"));
        QQuickItem *bar = panel ? panel->parentItem() : nullptr;
        if (!bar)
            return false;
        const double expected = host.window->width() - 330 + (open ? 0 : 276);
        return QTest::qWaitFor([bar, expected] { return qFuzzyCompare(bar->x() + 1, expected + 1); }, 10000);
    }

    // Opens the search menu with its tool button and types into its box.
    void openSearchAndType(ReaderHost &host, const QString &text)
    {
        click(host, host.find(QStringLiteral("tool_search")));
        QVERIFY(panelSettled(host, true));
        QQuickItem *field = ReaderHost::findIn(host.find(QStringLiteral("sidePanel")), QStringLiteral("searchField"));
        click(host, field);
        QTRY_VERIFY(field->hasActiveFocus());
        typeText(host.window, text);
    }

    static QQuickItem *resultRow(ReaderHost &host, int row)
    {
        return ReaderHost::findIn(host.find(QStringLiteral("sidePanel")), QStringLiteral("searchEntry") + QString::number(row));
    }

    // Taps a row of the search results, once it is on screen.
    void tapResultRow(ReaderHost &host, int row)
    {
        QQuickItem *entry = nullptr;
        QTRY_VERIFY((entry = resultRow(host, row)) && entry->isVisible());
        click(host, entry);
        f.pump(250);
    }

    // Types into the note box's field, after what it holds already.
    void typeNote(ReaderHost &host, const QString &text)
    {
        QQuickItem *noteBox = host.find(QStringLiteral("noteBox"));
        QVERIFY(noteBox);
        QQuickItem *input = ReaderHost::findIn(noteBox, QStringLiteral("noteFieldInput"));
        QVERIFY(input);
        QTRY_VERIFY(input->height() > 20 && input->isVisible());
        click(host, input);
        QTRY_VERIFY(input->hasActiveFocus());
        QTest::keyClick(host.window, Qt::Key_End, Qt::ControlModifier);
        typeText(host.window, text);
    }

    // Adds a free note with the note tool, as a user does, and finds its icon on the page once the
    // note box has closed (*icon stays null when any step fails).
    void addFreeNote(ReaderHost &host, ReaderController *reader, const QString &text, QQuickItem **icon)
    {
        click(host, host.find(QStringLiteral("tool_text")));
        typeNote(host, text);
        click(host, ReaderHost::findIn(host.find(QStringLiteral("noteBox")), QStringLiteral("noteConfirm")));
        QVERIFY(settledWithService(reader));
        if (reader->selection()->textToolbarOpen())
            click(host, host.find(QStringLiteral("noteClose")));
        QTRY_VERIFY(!host.find(QStringLiteral("noteBox"))->isVisible());
        QQuickItem *shown = nullptr;
        QVERIFY(f.waitFor([&] { return (shown = onShownPage(host, reader, QStringLiteral("noteIcon"))) && shown->isVisible(); }));
        *icon = shown;
    }

    static QList<int> idsOf(const QVariantList &words)
    {
        QList<int> ids;
        for (const QVariant &v : words)
            ids.append(v.toMap().value(QStringLiteral("id")).toInt());
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // The last word of `word`'s line and the first word of the next line: a drag from the one
    // towards the other runs forward in the text and (the lines running right to left) towards
    // the next page. Empty when the page has no next line.
    static std::pair<QPoint, QPoint> dragToTheNextLine(ReaderController *reader, ReaderHost &host, const QVariantMap &word)
    {
        QHash<int, QVariantMap> byId;
        for (const QVariant &v : reader->layout()->wordsByPage(reader->pageIndex()))
            byId.insert(v.toMap().value(QStringLiteral("id")).toInt(), v.toMap());
        int last = word.value(QStringLiteral("id")).toInt();
        while (byId.contains(last + 1) && byId.value(last + 1).value(QStringLiteral("line")) == word.value(QStringLiteral("line")))
            ++last;
        if (!byId.contains(last + 1))
            return {};
        return {windowPointOfWord(reader, host, byId.value(last)), windowPointOfWord(reader, host, byId.value(last + 1))};
    }

    void noWarnings(ReaderHost &host) { QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join('\n'))); }

private slots:
    void initTestCase()
    {
        QVERIFY(ui::installFonts());
        QVERIFY2(f.start(), "pagora-store with a signed-in demo user");
    }
    void init()
    {
        f.beginTest();
        QVERIFY(f.store->clearFaults());
        clearServiceAnnotations(firstToken());
    }
    void cleanup()
    {
        // A message still on screen goes with this test's clock.
        f.pump(shell::ToastModel::kDurationMs + 100);
        f.store->clearFaults();
        shell::Navigator::instance()->clear();
        f.endTest();
    }

    // Typed words and Enter search at once (no typing pause); a tapped result turns to its page
    // and marks its hits there.
    void searchResultTapGoesToItsMarkedPage()
    {
        ReaderController *reader = openReady();
        QVERIFY(reader);
        ReaderHost host(reader, 651, false);
        openSearchAndType(host, QStringLiteral("تابع"));
        QTest::keyClick(host.window, Qt::Key_Return);
        // The answer is shown without the typing pause having passed.
        QVERIFY(f.settle([reader] { return !reader->search()->searchResults().isEmpty(); }));
        QCOMPARE(reader->search()->requestsSent(), 1);
        f.pump(150);
        const QVariantList results = reader->search()->searchResults();
        int row = -1;
        for (int i = 0; i < results.size(); ++i) {
            if (results.at(i).toMap().value(QStringLiteral("page_index")).toInt() != reader->pageIndex()) {
                row = i;
                break;
            }
        }
        QVERIFY2(row >= 0, "a hit on another page");
        const int target = results.at(row).toMap().value(QStringLiteral("page_index")).toInt();
        tapResultRow(host, row);
        QCOMPARE(reader->pageIndex(), target);
        QVERIFY(f.waitFor([&] {
            PaperController *paper = reader->getPaperController(target);
            return paper && !paper->selectedWords().isEmpty();
        }, 20000));
        // No second request once the pause would have passed.
        f.pump(700);
        QCOMPARE(reader->search()->requestsSent(), 1);
        noWarnings(host);
    }

    void magnifierSearchesAtOnce()
    {
        ReaderController *reader = openReady();
        QVERIFY(reader);
        ReaderHost host(reader, 651, false);
        openSearchAndType(host, QStringLiteral("تابع"));
        click(host, ReaderHost::findIn(host.find(QStringLiteral("sidePanel")), QStringLiteral("searchGo")));
        QVERIFY(f.settle([reader] { return !reader->search()->searchResults().isEmpty(); }));
        QCOMPARE(reader->search()->requestsSent(), 1);
        f.pump(700);
        QCOMPARE(reader->search()->requestsSent(), 1);
        noWarnings(host);
    }

    // A search answer may name a page the book does not have: that hit gets no row and turns no
    // page, and every other hit is shown as the service sent it and opens its page.
    void searchHitOutsideTheBookIsLeftOut_data()
    {
        QTest::addColumn<int>("beyondTheEnd"); // pages past the last one; negative: before the first
        QTest::newRow("just past the last page") << 0;
        QTest::newRow("far past the last page") << 100000;
        QTest::newRow("before the first page") << -1;
    }
    void searchHitOutsideTheBookIsLeftOut()
    {
        QFETCH(int, beyondTheEnd);
        const QString word = QStringLiteral("تابع");
        ReaderController *reader = openReady();
        QVERIFY(reader);
        const int stray = beyondTheEnd < 0 ? beyondTheEnd : reader->pagesCount() + beyondTheEnd;
        // The rows a user sees for the service's own answer: one per page, in the answer's order.
        const QJsonArray hits = test::fetchJson(f.store->baseUrl() + QStringLiteral("/api/book/search/") + firstToken()
                                                    + QStringLiteral("?q=") + QString::fromUtf8(QUrl::toPercentEncoding(word)),
                                                "GET", {}, f.token)
                                    .object()
                                    .value(QStringLiteral("data"))
                                    .toArray();
        QStringList expected;
        for (const QJsonValue &hit : hits) {
            const QString page = core::replaceFarsiNumber(QString::number(hit.toObject().value(QStringLiteral("page_index")).toInt() + 1));
            if (!expected.contains(page))
                expected.append(page);
        }
        QVERIFY2(expected.size() >= 2, "hits on two pages at least");
        QVERIFY(f.store->strayHit(QStringLiteral("/api/book/search/"), stray));

        ReaderHost host(reader, 651, false);
        openSearchAndType(host, word);
        QTest::keyClick(host.window, Qt::Key_Return);
        QVERIFY(f.settle([reader] { return !reader->search()->searchResults().isEmpty(); }));
        f.pump(150);
        QQuickItem *list = ReaderHost::findIn(host.find(QStringLiteral("sidePanel")), QStringLiteral("searchList"));
        QVERIFY(list);
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(list->property("count").toInt(), int(expected.size()));
        QStringList shown;
        for (int row = 0; row < expected.size(); ++row) {
            QQuickItem *entry = resultRow(host, row);
            if (!entry || !entry->isVisible())
                break;
            shown.append(entry->property("trailingText").toString());
        }
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown, expected.mid(0, shown.size()));

        // The first row on another page still opens it with its hits marked.
        const QString here = core::replaceFarsiNumber(QString::number(reader->pageIndex() + 1));
        const int row = shown.first() == here ? 1 : 0;
        QVERIFY(row < shown.size());
        tapResultRow(host, row);
        QCOMPARE(core::replaceFarsiNumber(QString::number(reader->pageIndex() + 1)), shown.at(row));
        QVERIFY(f.waitFor([&] {
            PaperController *paper = reader->getPaperController(reader->pageIndex());
            return paper && !paper->selectedWords().isEmpty();
        }, 20000));
        noWarnings(host);
    }

    void ribbonClickSetsAndRemovesTheBookmark_data()
    {
        QTest::addColumn<bool>("toolInHand");
        QTest::newRow("reading") << false;
        QTest::newRow("highlight tool") << true;
    }
    void ribbonClickSetsAndRemovesTheBookmark()
    {
        QFETCH(bool, toolInHand);
        ReaderController *reader = openReady();
        QVERIFY(reader);
        ReaderHost host(reader, 651, false);
        if (toolInHand) {
            click(host, host.find(QStringLiteral("tool_highlight")));
            QVERIFY(reader->selection()->checkSelected(QStringLiteral("highlight")));
        }
        const int page = reader->pageIndex();
        QQuickItem *ribbon = onShownPage(host, reader, QStringLiteral("bookmarkToggle"));
        click(host, ribbon);
        QVERIFY(reader->getPaperController(page)->bookmarked());
        QVERIFY(settledWithService(reader));
        const QList<QJsonObject> saved = ofType(serviceAnnotations(firstToken()), QStringLiteral("bookmark"));
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().value(QStringLiteral("page_index")).toInt(), page);
        click(host, ribbon);
        QVERIFY(!reader->getPaperController(page)->bookmarked());
        QVERIFY(settledWithService(reader));
        QVERIFY(ofType(serviceAnnotations(firstToken()), QStringLiteral("bookmark")).isEmpty());
        noWarnings(host);
    }

    // Each interaction state gives the page its own input: put there by what a user presses, the
    // same drag across the page turns it, or selects and saves; a box's data lives only in its
    // state.
    void pageInputFollowsTheState_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("reach");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("turns");
        QTest::addColumn<bool>("selects");
        QTest::addColumn<QString>("after");
        for (const int width : {651, 650}) {
            const auto row = [width](const char *name) {
                return &(QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QString::fromLatin1(name)).arg(width))) << width);
            };
            *row("reading") << QString() << "Reading" << true << false << "Reading";
            *row("tool in hand") << "tool" << "ToolMode" << false << true << "ToolMode";
            *row("tool put down") << "tool twice" << "Reading" << true << false << "Reading";
            *row("fresh selection in the box") << "long press" << "FreshSelectionBox" << true << false << "Reading";
            // A press beside a saved annotation's box closes it; the drag then turns the page.
            *row("saved annotation in the box") << "saved" << "SavedAnnotationBox" << false << false << "Reading";
            *row("note box over the page") << "note" << "NoteBox" << true << false << "NoteBox";
            *row("note box over a tool") << "tool note" << "NoteBox" << false << true << "NoteBox";
        }
    }
    void pageInputFollowsTheState()
    {
        QFETCH(int, width);
        QFETCH(QString, reach);
        QFETCH(QString, state);
        QFETCH(bool, turns);
        QFETCH(bool, selects);
        QFETCH(QString, after);
        if (reach == QLatin1String("saved"))
            QVERIFY(!seedServiceAnnotation(firstToken(), 0, firstWordsHighlight()).isEmpty());
        ReaderController *reader = openReady();
        QVERIFY(reader);
        QCOMPARE(reader->pageIndex(), 0);
        ReaderHost host(reader, width, false);
        PaperController *paper = reader->getPaperController(0);
        const QList<QVariantMap> words = threeWordsNearMiddle(reader, host);
        QVERIFY(words.size() == 3);
        if (reach.startsWith(QLatin1String("tool")))
            click(host, test::findVisible(host.window->contentItem(), QStringLiteral("tool_highlight")));
        if (reach == QLatin1String("tool twice"))
            click(host, test::findVisible(host.window->contentItem(), QStringLiteral("tool_highlight")));
        if (reach.endsWith(QLatin1String("note")))
            click(host, test::findVisible(host.window->contentItem(), QStringLiteral("tool_text")));
        if (reach == QLatin1String("long press"))
            longPress(host, windowPointOfWord(reader, host, words.at(1)));
        if (reach == QLatin1String("saved")) {
            QVERIFY(f.waitFor([paper] { return !paper->pageAnnotations().isEmpty(); }));
            QQuickItem *line = nullptr;
            QTRY_VERIFY((line = onShownPage(host, reader, QStringLiteral("annotationLine"))) && line->isVisible());
            click(host, line);
        }
        reader::ReaderInteraction *interaction = reader->selection()->interaction();
        QCOMPARE(interaction->stateName(), state);
        QCOMPARE(interaction->pageTurns(), turns);
        QCOMPARE(interaction->dragSelects(), selects);
        const bool annotationBox = state.endsWith(QLatin1String("Box")) && state != QLatin1String("NoteBox");
        QCOMPARE(host.find(QStringLiteral("annotationBox"))->isVisible(), annotationBox);
        QCOMPARE(!reader->annotations()->annotationBoxData().isEmpty(), annotationBox);
        QCOMPARE(!reader->annotations()->annotationBoxDataText().isEmpty(), state == QLatin1String("NoteBox"));

        // A long drag towards the next page, to a word further on in the text.
        const int marks = paper->pageAnnotations().size();
        const auto [from, to] = dragToTheNextLine(reader, host, words.at(0));
        QVERIFY2(to.y() > from.y(), "a next line");
        // Beyond the page's right edge the selection keeps to the last place on the page.
        drag(host, from, QPoint(from.x() + int(host.window->width() * 0.4), to.y()));
        if (selects) {
            QTRY_COMPARE(paper->pageAnnotations().size(), marks + 1);
            QCOMPARE(reader->pageIndex(), 0);
        } else {
            QTRY_COMPARE(reader->pageIndex(), 1);
            QCOMPARE(paper->pageAnnotations().size(), marks);
        }
        f.pump(20);
        QCOMPARE(interaction->stateName(), after);
        QVERIFY(!host.find(QStringLiteral("annotationBox"))->isVisible());
        QVERIFY(reader->annotations()->annotationBoxData().isEmpty());
        QVERIFY(settledWithService(reader));
        noWarnings(host);
    }

    // A move the state does not make is refused and changes nothing: while a long press is held
    // the selection runs on, whatever else asks for the box, and its release opens the box.
    void refusedTransitionChangesNothing()
    {
        ReaderController *reader = openReady();
        QVERIFY(reader);
        ReaderHost host(reader, 651, false);
        const QList<QVariantMap> words = threeWordsNearMiddle(reader, host);
        QVERIFY(words.size() == 3);
        reader::ReaderInteraction *interaction = reader->selection()->interaction();
        QVERIFY(!interaction->closeBox());
        QVERIFY(!interaction->putToolDown());
        QCOMPARE(interaction->stateName(), QStringLiteral("Reading"));
        const QPoint at = windowPointOfWord(reader, host, words.at(0));
        QTest::mousePress(host.window, Qt::LeftButton, Qt::NoModifier, at);
        f.pump(reader::ReaderSelection::kLongPressMs + 20);
        QCOMPARE(interaction->stateName(), QStringLiteral("Selecting"));
        QVERIFY(!interaction->openSavedBox({{QStringLiteral("token"), QStringLiteral("elsewhere")}}));
        QVERIFY(!interaction->takeTool());
        QCOMPARE(interaction->stateName(), QStringLiteral("Selecting"));
        QVERIFY(reader->annotations()->annotationBoxData().isEmpty());
        const QPoint to = windowPointOfWord(reader, host, words.at(2));
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(host.window, at + (to - at) * i / 4);
        QTest::mouseRelease(host.window, Qt::LeftButton, Qt::NoModifier, to);
        QCOMPARE(interaction->stateName(), QStringLiteral("FreshSelectionBox"));
        QCOMPARE(idsOf(reader->getPaperController(reader->pageIndex())->selectedWords()),
                 (QList<int>{words.at(0).value(QStringLiteral("id")).toInt(), words.at(1).value(QStringLiteral("id")).toInt(),
                             words.at(2).value(QStringLiteral("id")).toInt()}));
        QTRY_VERIFY(host.find(QStringLiteral("annotationBox"))->isVisible());
        noWarnings(host);
    }

    // A box's field goes with its box: closed on a saved highlight's note, the box a new selection
    // opens holds no note.
    void freshBoxHoldsNoNoteOfTheBoxBefore()
    {
        QJsonObject noted = firstWordsHighlight();
        noted.insert(QStringLiteral("text"), QStringLiteral("یادداشت پیشین"));
        QVERIFY(!seedServiceAnnotation(firstToken(), 0, noted).isEmpty());
        ReaderController *reader = openReady();
        QVERIFY(reader);
        ReaderHost host(reader, 651, false);
        PaperController *paper = reader->getPaperController(0);
        QVERIFY(f.waitFor([paper] { return !paper->pageAnnotations().isEmpty(); }));
        QQuickItem *line = nullptr;
        QTRY_VERIFY((line = onShownPage(host, reader, QStringLiteral("annotationLine"))) && line->isVisible());
        click(host, line);
        QQuickItem *input = ReaderHost::findIn(host.find(QStringLiteral("annotationNote")), QStringLiteral("noteFieldInput"));
        QVERIFY(input);
        QTRY_COMPARE(input->property("text").toString(), QStringLiteral("یادداشت پیشین"));
        // A click beside the box closes it; a long press elsewhere opens it on a new selection.
        const QList<QVariantMap> words = threeWordsNearMiddle(reader, host);
        QVERIFY(words.size() == 3);
        QTest::mouseClick(host.window, Qt::LeftButton, Qt::NoModifier, windowPointOfWord(reader, host, words.at(2)));
        QTRY_VERIFY(!host.find(QStringLiteral("annotationBox"))->isVisible());
        longPress(host, windowPointOfWord(reader, host, words.at(1)));
        QTRY_VERIFY(host.find(QStringLiteral("annotationBox"))->isVisible());
        click(host, host.find(QStringLiteral("boxText")));
        QTRY_VERIFY(input->height() > 20);
        QCOMPARE(input->property("text").toString(), QString());
        // Saved in a colour, the new highlight carries no note either.
        click(host, host.find(QStringLiteral("boxColor1")));
        QVERIFY(settledWithService(reader));
        const QList<QJsonObject> highlights = ofType(serviceAnnotations(firstToken()), QStringLiteral("highlight"));
        QCOMPARE(highlights.size(), 2);
        int withNote = 0;
        for (const QJsonObject &h : highlights)
            withNote += h.value(QStringLiteral("text")).toString().isEmpty() ? 0 : 1;
        QCOMPARE(withNote, 1);
        noWarnings(host);
    }

    // The note box's revert puts back the clicked note's own saved text.
    void noteRevertPutsBackItsSavedText()
    {
        ReaderController *reader = openReady();
        QVERIFY(reader);
        ReaderHost host(reader, 651, false);
        QQuickItem *icon = nullptr;
        addFreeNote(host, reader, QStringLiteral("نخست"), &icon);
        QVERIFY(icon);
        click(host, icon);
        QQuickItem *noteBox = host.find(QStringLiteral("noteBox"));
        QQuickItem *input = ReaderHost::findIn(noteBox, QStringLiteral("noteFieldInput"));
        QTRY_COMPARE(input->property("text").toString(), QStringLiteral("نخست"));
        typeNote(host, QStringLiteral(" دوم"));
        QCOMPARE(input->property("text").toString(), QStringLiteral("نخست دوم"));
        click(host, ReaderHost::findIn(noteBox, QStringLiteral("noteRevert")));
        QTRY_COMPARE(input->property("text").toString(), QStringLiteral("نخست"));
        noWarnings(host);
    }

    // A bookmark set while the box holds a fresh selection leaves the selection in the box: its
    // highlight button then saves those words.
    void ribbonUnderAnOpenBoxKeepsTheSelection()
    {
        ReaderController *reader = openReady();
        QVERIFY(reader);
        ReaderHost host(reader, 651, false);
        const int page = reader->pageIndex();
        const QList<QVariantMap> words = threeWordsNearMiddle(reader, host);
        QVERIFY(words.size() == 3);
        longPress(host, windowPointOfWord(reader, host, words.at(1)));
        QTRY_VERIFY(host.find(QStringLiteral("annotationBox"))->isVisible());
        click(host, onShownPage(host, reader, QStringLiteral("bookmarkToggle")));
        QVERIFY(reader->getPaperController(page)->bookmarked());
        QVERIFY(host.find(QStringLiteral("annotationBox"))->isVisible());
        click(host, host.find(QStringLiteral("boxHighlight")));
        QVERIFY(settledWithService(reader));
        const QJsonArray saved = serviceAnnotations(firstToken());
        QCOMPARE(ofType(saved, QStringLiteral("bookmark")).size(), 1);
        const QList<QJsonObject> highlights = ofType(saved, QStringLiteral("highlight"));
        QCOMPARE(highlights.size(), 1);
        const QJsonObject start = highlights.first().value(QStringLiteral("properties")).toObject().value(QStringLiteral("start")).toObject();
        QCOMPARE(start.value(QStringLiteral("word")).toInt(), words.at(1).value(QStringLiteral("wordNumber")).toInt());
        noWarnings(host);
    }

    // A bookmark set the moment the page shows, while the book's annotations are still on their
    // way, reaches the service all the same.
    void ribbonRightAfterOpeningReachesTheService()
    {
        ReaderController *reader = test::openReadyBook(f, firstBook());
        QVERIFY(reader);
        ReaderHost host(reader, 651, false);
        const int page = reader->pageIndex();
        click(host, onShownPage(host, reader, QStringLiteral("bookmarkToggle")));
        QVERIFY(reader->getPaperController(page)->bookmarked());
        QVERIFY(settledWithService(reader));
        QCOMPARE(ofType(serviceAnnotations(firstToken()), QStringLiteral("bookmark")).size(), 1);
        QVERIFY(reader->getPaperController(page)->bookmarked());
    }

    // A change queued while a flush of its book is reading the queue is sent all the same: the
    // running flush reads the queue again before it finishes (it finished on what it had read, and
    // the change waited for the next one; a bookmark set the moment a book opened stayed local).
    void changeQueuedDuringAFlushIsSent()
    {
        ReaderController *reader = openReady();
        QVERIFY(reader);
        auto *sync = reader::AnnotationSync::instance();
        const QString book = firstToken();
        QJsonObject bookmark = bookmarkBody();
        bookmark.insert(QStringLiteral("token"), core::TemporaryToken::make({}));
        bookmark.insert(QStringLiteral("page_index"), 1);
        const std::optional<records::AnnotaionModel> model = records::AnnotaionModel::fromJson(bookmark);
        QVERIFY(model);
        QFuture<bool> reading = sync->flush(book);
        QFuture<bool> saved = sync->save(book, std::nullopt, reader::PendingAnnotations::addOp(*model));
        QFuture<bool> asked = sync->flush(book);
        QVERIFY(f.waitFor([&] { return reading.isFinished() && saved.isFinished() && asked.isFinished(); }, 20000));
        QVERIFY(saved.result());
        QVERIFY(settledWithService(reader));
        const QList<QJsonObject> bookmarks = ofType(serviceAnnotations(book), QStringLiteral("bookmark"));
        QCOMPARE(bookmarks.size(), 1);
        QCOMPARE(bookmarks.first().value(QStringLiteral("page_index")).toInt(), 1);
    }

    // A mark made while the book's annotations are on their way (before their answer, or as it
    // lands with the flush its landing started still reading the book's queue) stays on the page,
    // reaches the service once and is there after a reopen, beside the loaded highlight. The
    // service's answer is held back and the local store held for that moment, so the mark falls
    // inside it every run (under load a bookmark did now and then, and stayed on this device only).
    void markMadeWhileTheAnnotationsLoadIsKept_data()
    {
        QTest::addColumn<bool>("bookmark");
        QTest::addColumn<bool>("asTheyLand");
        QTest::newRow("ribbon, before the answer") << true << false;
        QTest::newRow("ribbon, as the answer lands") << true << true;
        QTest::newRow("colour, before the answer") << false << false;
        QTest::newRow("colour, as the answer lands") << false << true;
    }
    void markMadeWhileTheAnnotationsLoadIsKept()
    {
        QFETCH(bool, bookmark);
        QFETCH(bool, asTheyLand);
        const QString book = firstToken();
        QVERIFY(!seedServiceAnnotation(book, 0, firstWordsHighlight()).isEmpty());
        // The service's answer comes a byte at a time, over some four seconds: it lands after the
        // page is on screen.
        const qsizetype answerBytes = QJsonDocument(serviceAnnotations(book)).toJson(QJsonDocument::Compact).size();
        QVERIFY(f.store->slowBody(QStringLiteral("^/api/e-books/%1/annotations$").arg(book),
                                  int(std::max<qsizetype>(1, 4000 / answerBytes)), 1, 1));
        const int highlights = bookmark ? 1 : 2;
        int page = -1;
        {
            ReaderController *reader = test::openReadyBook(f, firstBook());
            QVERIFY(reader);
            QSignalSpy loaded(reader->annotations(), &reader::ReaderAnnotations::annotationsLoaded);
            ReaderHost host(reader, 651, false);
            page = reader->pageIndex();
            PaperController *paper = reader->getPaperController(page);
            QQuickItem *ribbon = onShownPage(host, reader, QStringLiteral("bookmarkToggle"));
            QVERIFY(ribbon);
            const QList<QVariantMap> words = threeWordsNearMiddle(reader, host);
            QVERIFY(words.size() == 3);
            // The book's stored annotations are read and their service answer is on its way.
            QVERIFY(f.settle([] { return reader::AnnotationSync::instance()->activity() == 0; }));
            QCOMPARE(reader->annotations()->pendingRequests(), 1);
            auto gate = std::make_shared<QSemaphore>();
            bool opened = true;
            // Opened on every way out: a store left held would stop the next test.
            const auto openGate = [&] {
                if (!std::exchange(opened, true))
                    gate->release();
            };
            const auto openOnExit = qScopeGuard(openGate);
            if (asTheyLand) {
                opened = false;
                (void)reader::ReaderStore::instance()->records()->onWorker(
                    [gate](storage::RecordStoreWorker &) { gate->acquire(); });
                QVERIFY(f.settle([&] { return loaded.count() == 1; }));
                QCOMPARE(paper->pageAnnotations().size(), 1);
            }
            if (bookmark) {
                click(host, ribbon);
            } else {
                longPress(host, windowPointOfWord(reader, host, words.at(0)));
                QVERIFY(reader->selection()->annotationBoxVisible());
                click(host, host.find(QStringLiteral("boxColor1")));
            }
            QCOMPARE(paper->bookmarked(), bookmark);
            QCOMPARE(paper->pageAnnotations().size(), asTheyLand ? highlights : highlights - 1);
            openGate();
            QVERIFY(f.settle([&] { return loaded.count() == 1; }));
            QVERIFY(settledWithService(reader));
            QCOMPARE(ofType(serviceAnnotations(book), QStringLiteral("bookmark")).size(), bookmark ? 1 : 0);
            QCOMPARE(ofType(serviceAnnotations(book), QStringLiteral("highlight")).size(), highlights);
            QCOMPARE(paper->bookmarked(), bookmark);
            QCOMPARE(paper->pageAnnotations().size(), highlights);
            noWarnings(host);
            f.closeBook();
        }
        ReaderController *reader = openReady();
        QVERIFY(reader);
        PaperController *paper = reader->getPaperController(page);
        QVERIFY(f.waitFor([&] { return paper->pageAnnotations().size() == highlights; }, 20000));
        QCOMPARE(paper->bookmarked(), bookmark);
        QCOMPARE(reader->annotations()->allAnnotations().size(), 2);
        QCOMPARE(ofType(serviceAnnotations(book), QStringLiteral("bookmark")).size(), bookmark ? 1 : 0);
        QCOMPARE(ofType(serviceAnnotations(book), QStringLiteral("highlight")).size(), highlights);
    }

    // A book the service will not give shows its message and the reader is left.
    void unfetchableBookShowsItsMessageAndLeaves_data()
    {
        QTest::addColumn<int>("libraryIndex");
        QTest::addColumn<int>("forcedStatus");
        QTest::addColumn<bool>("rentalEnded");
        QTest::newRow("ended rental (403)") << 2 << 0 << true;
        QTest::newRow("service error (500)") << 0 << 500 << false;
    }
    void unfetchableBookShowsItsMessageAndLeaves()
    {
        QFETCH(int, libraryIndex);
        QFETCH(int, forcedStatus);
        QFETCH(bool, rentalEnded);
        QVERIFY(f.library.size() > libraryIndex);
        if (forcedStatus)
            QVERIFY(f.store->forceStatus(QStringLiteral("^/api/e-books/[^/]+/v2$"), forcedStatus));
        auto *toasts = shell::ToastModel::instance();
        QVERIFY(f.waitFor([toasts] { return !toasts->isVisible(); }));
        auto *navigator = shell::Navigator::instance();
        navigator->setRoutes({{QStringLiteral("/Home"), QUrl(QStringLiteral("qrc:/home.qml")), {}, {}},
                              {QStringLiteral("/Reader"), QUrl(QStringLiteral("qrc:/reader.qml")), {}, {}}});
        QVERIFY(navigator->pushNamed(QStringLiteral("/Home")));
        QVERIFY(navigator->pushNamed(QStringLiteral("/Reader")));
        auto *reader = new ReaderController();
        reader->setRouteArguments({{QStringLiteral("book"), f.library.at(libraryIndex).toVariantMap()}});
        shell::ServiceRegistry::instance()->put(reader);
        ReaderHost host(reader, 651, false);
        QVERIFY(host.page());
        reader->runInit();
        reader->runReady();
        QVERIFY(f.waitFor([toasts] { return toasts->isVisible(); }, 20000));
        QVERIFY(toasts->text().contains(QString::fromUtf8(reader::ReaderOpening::kFetchFailedMessage)));
        QCOMPARE(toasts->text().contains(QString::fromUtf8(reader::ReaderOpening::kRentalEndedMessage)), rentalEnded);
        QCOMPARE(navigator->depth(), 1);
        QCOMPARE(navigator->routeAt(0).value(QStringLiteral("name")).toString(), QStringLiteral("/Home"));
    }

    // After a selection is saved from the box, the page takes the pointer as before: a long press
    // selects again, and a note icon opens its note.
    void pageTakesThePointerAfterASave()
    {
        ReaderController *reader = openReady();
        QVERIFY(reader);
        ReaderHost host(reader, 651, false);
        PaperController *paper = reader->getPaperController(reader->pageIndex());
        const int before = paper->pageAnnotations().size();
        const QList<QVariantMap> words = threeWordsNearMiddle(reader, host);
        QVERIFY(words.size() == 3);
        longPress(host, windowPointOfWord(reader, host, words.at(0)));
        QVERIFY(reader->selection()->annotationBoxVisible());
        click(host, host.find(QStringLiteral("boxColor1")));
        QCOMPARE(paper->pageAnnotations().size(), before + 1);
        QVERIFY(settledWithService(reader));
        // A free note added with that colour still chosen; a click on its icon opens it.
        QQuickItem *icon = nullptr;
        addFreeNote(host, reader, QStringLiteral("یک یادداشت"), &icon);
        QVERIFY(icon);
        click(host, icon);
        QVERIFY(reader->selection()->textToolbarOpen());
        click(host, host.find(QStringLiteral("noteClose")));
        // A long press on another word selects it (and, that colour being chosen, saves it).
        longPress(host, windowPointOfWord(reader, host, words.at(2)));
        QCOMPARE(paper->pageAnnotations().size(), before + 2);
        QVERIFY(settledWithService(reader));
        QCOMPARE(ofType(serviceAnnotations(firstToken()), QStringLiteral("highlight")).size(), 2);
        noWarnings(host);
    }

    // The delete icon of a saved highlight or underline deletes it, here and on the service.
    void deleteIconRemovesTheAnnotation_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("highlight") << QStringLiteral("highlight");
        QTest::newRow("underline") << QStringLiteral("underline");
    }
    void deleteIconRemovesTheAnnotation()
    {
        QFETCH(QString, type);
        ReaderController *reader = openReady();
        QVERIFY(reader);
        ReaderHost host(reader, 651, false);
        PaperController *paper = reader->getPaperController(reader->pageIndex());
        const int before = paper->pageAnnotations().size();
        const QList<QVariantMap> words = threeWordsNearMiddle(reader, host);
        QVERIFY(words.size() == 3);
        longPress(host, windowPointOfWord(reader, host, words.at(1)));
        QVERIFY(reader->selection()->annotationBoxVisible());
        click(host, host.find(type == QLatin1String("highlight") ? QStringLiteral("boxHighlight") : QStringLiteral("boxUnderline")));
        QCOMPARE(paper->pageAnnotations().size(), before + 1);
        QVERIFY(settledWithService(reader));
        QCOMPARE(ofType(serviceAnnotations(firstToken()), type).size(), 1);
        // Opened by a click on it, deleted by its delete icon.
        QTest::mouseClick(host.window, Qt::LeftButton, Qt::NoModifier, windowPointOfWord(reader, host, words.at(1)));
        QVERIFY(reader->selection()->annotationBoxVisible());
        click(host, host.find(QStringLiteral("boxRemove")));
        QCOMPARE(paper->pageAnnotations().size(), before);
        QVERIFY(!reader->selection()->annotationBoxVisible());
        QVERIFY(settledWithService(reader));
        QVERIFY(ofType(serviceAnnotations(firstToken()), type).isEmpty());
        noWarnings(host);
    }

    // A free note is a note on the device that made it, through closing and opening the book and
    // whatever tool is pressed after it was written.
    void freeNoteStaysANoteAcrossOpenings_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 650;
        QTest::newRow("wide") << 651;
    }
    void freeNoteStaysANoteAcrossOpenings()
    {
        QFETCH(int, width);
        const QString text = QStringLiteral("C++ a+b=c 50% x&y یادداشت");
        {
            ReaderController *reader = openReady();
            QVERIFY(reader);
            ReaderHost host(reader, width, false);
            QQuickItem *tools = host.find(width > 650 ? QStringLiteral("sidePanel") : QStringLiteral("bottomBar"));
            click(host, ReaderHost::findIn(tools, QStringLiteral("tool_text")));
            typeNote(host, text);
            click(host, ReaderHost::findIn(host.find(QStringLiteral("noteBox")), QStringLiteral("noteConfirm")));
            QVERIFY(settledWithService(reader));
            QCOMPARE(ofType(serviceAnnotations(firstToken()), QStringLiteral("shape")).size(), 1);
            if (reader->selection()->textToolbarOpen())
                click(host, host.find(QStringLiteral("noteClose")));
            QTRY_VERIFY(!host.find(QStringLiteral("noteBox"))->isVisible());
            click(host, ReaderHost::findIn(tools, QStringLiteral("tool_search")));
            QVERIFY(settledWithService(reader));
            f.closeBook();
        }
        ReaderController *reader = openReady();
        QVERIFY(reader);
        ReaderHost host(reader, width, false);
        QVERIFY(f.waitFor([reader] { return !reader->annotations()->allAnnotations().isEmpty(); }));
        // Drawn with the page's image, once that is decoded: a real decode, which a machine busy with
        // other builds can hold up for seconds, so the budget is wide.
        QQuickItem *icon = nullptr;
        QVERIFY2(f.waitFor([&] { return (icon = onShownPage(host, reader, QStringLiteral("noteIcon"))) && icon->isVisible(); },
                           20000),
                 "the note's icon on its page");
        // The local copy holds it as a note.
        std::optional<QList<records::AnnotaionModel>> stored;
        bool read = false;
        reader::ReaderStore::instance()->annotations(firstToken()).then([&](const std::optional<QList<records::AnnotaionModel>> &v) {
            stored = v;
            read = true;
        });
        QVERIFY(f.settle([&] { return read; }));
        QVERIFY(stored && stored->size() == 1);
        QCOMPARE(stored->first().type().value_or(QString()), QStringLiteral("shape"));
        QCOMPARE(stored->first().text().value_or(QString()), text);
        // Opening and closing it sends nothing the service refuses; it stays a note there.
        click(host, icon);
        QVERIFY(reader->selection()->textToolbarOpen());
        click(host, host.find(QStringLiteral("noteClose")));
        QVERIFY(settledWithService(reader));
        const QList<QJsonObject> notes = ofType(serviceAnnotations(firstToken()), QStringLiteral("shape"));
        QCOMPARE(notes.size(), 1);
        QCOMPARE(notes.first().value(QStringLiteral("text")).toString(), text);
        noWarnings(host);
    }

    // A bookmark set and removed while the service fails is never made there.
    void bookmarkRemovedBeforeTheServiceTookItStaysRemoved()
    {
        {
            ReaderController *reader = openReady();
            QVERIFY(reader);
            ReaderHost host(reader, 651, false);
            QVERIFY(f.store->forceStatus(QStringLiteral("annotations"), 503));
            QQuickItem *ribbon = onShownPage(host, reader, QStringLiteral("bookmarkToggle"));
            click(host, ribbon);
            QVERIFY(settledWithService(reader));
            click(host, ribbon);
            QVERIFY(settledWithService(reader));
            QVERIFY(!reader->getPaperController(reader->pageIndex())->bookmarked());
            QVERIFY(f.store->clearFaults());
            f.closeBook();
        }
        ReaderController *reader = openReady();
        QVERIFY(reader);
        ReaderHost host(reader, 651, false);
        QVERIFY(settledWithService(reader));
        QVERIFY(!reader->getPaperController(reader->pageIndex())->bookmarked());
        QVERIFY(reader->search()->bookmarks().isEmpty());
        QVERIFY(ofType(serviceAnnotations(firstToken()), QStringLiteral("bookmark")).isEmpty());
    }

    // A change of a clicked note is built from that note; a tool pressed later sends nothing.
    void toolAfterAClosedNoteBoxSendsNothing()
    {
        const QString seeded = seedServiceAnnotation(
            firstToken(), 0,
            {{QStringLiteral("type"), QStringLiteral("shape")},
             {QStringLiteral("color"), QStringLiteral("#4634eb")},
             {QStringLiteral("text"), QStringLiteral("پیش از ویرایش")},
             {QStringLiteral("properties"),
              QJsonObject{{QStringLiteral("start"), QJsonObject()},
                          {QStringLiteral("points"), QJsonArray{QJsonObject{{QStringLiteral("x"), 0.0}, {QStringLiteral("y"), 0.1}}}},
                          {QStringLiteral("end"), QJsonObject()}}}});
        QVERIFY(!seeded.isEmpty());
        ReaderController *reader = openReady();
        QVERIFY(reader);
        QVERIFY(f.waitFor([reader] { return !reader->annotations()->allAnnotations().isEmpty(); }));
        ReaderHost host(reader, 651, false);
        QCOMPARE(reader->pageIndex(), 0);
        QQuickItem *icon = nullptr;
        QVERIFY(f.waitFor([&] { return (icon = onShownPage(host, reader, QStringLiteral("noteIcon"))) && icon->isVisible(); }));
        click(host, icon);
        QVERIFY(reader->selection()->textToolbarOpen());
        typeNote(host, QStringLiteral(" و پس از آن"));
        click(host, ReaderHost::findIn(host.find(QStringLiteral("noteBox")), QStringLiteral("noteConfirm")));
        QVERIFY(settledWithService(reader));
        if (reader->selection()->textToolbarOpen())
            click(host, host.find(QStringLiteral("noteClose")));
        click(host, ReaderHost::findIn(host.find(QStringLiteral("sidePanel")), QStringLiteral("pagingNext")));
        QCOMPARE(reader->pageIndex(), 1);
        click(host, host.find(QStringLiteral("tool_highlight")));
        QVERIFY(settledWithService(reader));
        const QJsonArray onService = serviceAnnotations(firstToken());
        QCOMPARE(onService.size(), 1);
        const QJsonObject note = onService.first().toObject();
        QCOMPARE(note.value(QStringLiteral("type")).toString(), QStringLiteral("shape"));
        QCOMPARE(note.value(QStringLiteral("page_index")).toInt(), 0);
        QCOMPARE(note.value(QStringLiteral("text")).toString(), QStringLiteral("پیش از ویرایش و پس از آن"));
        const QVariantList local = reader->annotations()->allAnnotations();
        QCOMPARE(local.size(), 1);
        QCOMPARE(local.first().toMap().value(QStringLiteral("type")).toString(), QStringLiteral("shape"));
        QCOMPARE(local.first().toMap().value(QStringLiteral("text")).toString(), QStringLiteral("پیش از ویرایش و پس از آن"));
        noWarnings(host);
    }

    // A change the service refuses for good leaves the list with one message; the next change
    // of the book still reaches the service.
    void refusedChangeDoesNotBlockTheBook()
    {
        ReaderController *reader = openReady();
        QVERIFY(reader);
        ReaderHost host(reader, 651, false);
        auto *toasts = shell::ToastModel::instance();
        QVERIFY(f.waitFor([toasts] { return !toasts->isVisible(); }));
        PaperController *paper = reader->getPaperController(reader->pageIndex());
        const int before = paper->pageAnnotations().size();
        QVERIFY(f.store->forceStatus(QStringLiteral("/pages/\\d+/annotations"), 422, 1));
        click(host, host.find(QStringLiteral("tool_highlight")));
        const QList<QVariantMap> words = threeWordsNearMiddle(reader, host);
        QVERIFY(words.size() == 3);
        drag(host, windowPointOfWord(reader, host, words.at(0)), windowPointOfWord(reader, host, words.at(0)));
        QVERIFY(settledWithService(reader));
        QVERIFY(toasts->isVisible());
        QCOMPARE(toasts->text().trimmed(), QString::fromUtf8(reader::AnnotationSync::kRefusedMessage));
        // What the service refused is not shown as if it were kept.
        QCOMPARE(paper->pageAnnotations().size(), before);
        drag(host, windowPointOfWord(reader, host, words.at(2)), windowPointOfWord(reader, host, words.at(2)));
        QVERIFY(settledWithService(reader));
        QCOMPARE(ofType(serviceAnnotations(firstToken()), QStringLiteral("highlight")).size(), 1);
        QCOMPARE(paper->pageAnnotations().size(), before + 1);
        noWarnings(host);
    }

    // A colour change the service refuses for good is put back here as it was, with one
    // message; the next change goes through.
    void refusedColourChangeIsPutBack()
    {
        ReaderController *reader = openReady();
        QVERIFY(reader);
        ReaderHost host(reader, 651, false);
        auto *toasts = shell::ToastModel::instance();
        PaperController *paper = reader->getPaperController(reader->pageIndex());
        click(host, host.find(QStringLiteral("tool_highlight")));
        const QList<QVariantMap> words = threeWordsNearMiddle(reader, host);
        QVERIFY(words.size() == 3);
        drag(host, windowPointOfWord(reader, host, words.at(0)), windowPointOfWord(reader, host, words.at(2)));
        QVERIFY(settledWithService(reader));
        const QList<QJsonObject> saved = ofType(serviceAnnotations(firstToken()), QStringLiteral("highlight"));
        QCOMPARE(saved.size(), 1);
        const QString colour = saved.first().value(QStringLiteral("color")).toString();
        const auto drawnColour = [paper] {
            return paper->pageAnnotations().value(0).toMap().value(QStringLiteral("colorHex")).toString();
        };
        QCOMPARE(drawnColour().toLower(), colour.toLower());
        QVERIFY(f.store->forceStatus(QStringLiteral("^/api/annotations/"), 422, 1));
        QTest::mouseClick(host.window, Qt::LeftButton, Qt::NoModifier, windowPointOfWord(reader, host, words.at(1)));
        QVERIFY(reader->selection()->annotationBoxVisible());
        click(host, host.find(QStringLiteral("boxColor2")));
        QVERIFY(drawnColour().toLower() != colour.toLower());
        QVERIFY(settledWithService(reader));
        QVERIFY(toasts->isVisible());
        QCOMPARE(toasts->text().trimmed(), QString::fromUtf8(reader::AnnotationSync::kRefusedMessage));
        QCOMPARE(drawnColour().toLower(), colour.toLower());
        QCOMPARE(ofType(serviceAnnotations(firstToken()), QStringLiteral("highlight")).first().value(QStringLiteral("color")).toString(), colour);
        // The next change reaches the service.
        QTest::keyClick(host.window, Qt::Key_Escape);
        QTest::mouseClick(host.window, Qt::LeftButton, Qt::NoModifier, windowPointOfWord(reader, host, words.at(1)));
        QVERIFY(reader->selection()->annotationBoxVisible());
        click(host, host.find(QStringLiteral("boxColor1")));
        QVERIFY(settledWithService(reader));
        const QString changed = ofType(serviceAnnotations(firstToken()), QStringLiteral("highlight")).first().value(QStringLiteral("color")).toString();
        QVERIFY(changed.toLower() != colour.toLower());
        QCOMPARE(drawnColour().toLower(), changed.toLower());
        noWarnings(host);
    }

    // A note of 100 000 characters, pasted: the service will not take it; the user is told once,
    // nothing is kept as if it were saved, and the reader goes on.
    void hugeNoteIsToldAndNotKept()
    {
        ReaderController *reader = openReady();
        QVERIFY(reader);
        ReaderHost host(reader, 651, false);
        auto *toasts = shell::ToastModel::instance();
        QString huge;
        huge.reserve(100000);
        while (huge.size() < 100000)
            huge += QStringLiteral("یادداشت بلند C++ a+b=c 50% x&y ");
        huge.truncate(100000);
        QGuiApplication::clipboard()->setText(huge);
        click(host, ReaderHost::findIn(host.find(QStringLiteral("sidePanel")), QStringLiteral("tool_text")));
        typeNote(host, QString());
        QTest::keyClick(host.window, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(reader->annotations()->justText().size(), 100000);
        click(host, ReaderHost::findIn(host.find(QStringLiteral("noteBox")), QStringLiteral("noteConfirm")));
        QVERIFY(settledWithService(reader));
        QVERIFY(toasts->isVisible());
        QCOMPARE(toasts->text().trimmed(), QString::fromUtf8(reader::AnnotationSync::kRefusedMessage));
        QVERIFY(ofType(serviceAnnotations(firstToken()), QStringLiteral("shape")).isEmpty());
        QVERIFY(reader->annotations()->allAnnotations().isEmpty());
        QTRY_VERIFY(!host.find(QStringLiteral("noteBox"))->isVisible());
        // Still in hand: the next note goes through.
        click(host, ReaderHost::findIn(host.find(QStringLiteral("sidePanel")), QStringLiteral("tool_text")));
        typeNote(host, QStringLiteral("کوتاه"));
        click(host, ReaderHost::findIn(host.find(QStringLiteral("noteBox")), QStringLiteral("noteConfirm")));
        QVERIFY(settledWithService(reader));
        QCOMPARE(ofType(serviceAnnotations(firstToken()), QStringLiteral("shape")).size(), 1);
        noWarnings(host);
    }

    // Choosing an entry of the contents, bookmarks or annotations menu closes the menu.
    void menuEntryClosesTheMenu_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("entry");
        QTest::newRow("contents") << QStringLiteral("menu") << QStringLiteral("tocEntry0");
        QTest::newRow("bookmarks") << QStringLiteral("bookmark") << QStringLiteral("bookmarkEntry0");
        QTest::newRow("annotations") << QStringLiteral("annotations") << QStringLiteral("annotationEntry0");
    }
    void menuEntryClosesTheMenu()
    {
        QFETCH(QString, menu);
        QFETCH(QString, entry);
        // Something to list in each menu: a bookmark on the third page.
        QVERIFY(!seedServiceAnnotation(firstToken(), 2, bookmarkBody()).isEmpty());
        ReaderController *reader = openReady();
        QVERIFY(reader);
        QVERIFY(f.waitFor([reader] { return !reader->annotations()->allAnnotations().isEmpty(); }));
        ReaderHost host(reader, 651, false);
        click(host, host.find(QStringLiteral("panelMenu")));
        QQuickItem *tool = nullptr;
        QTRY_VERIFY((tool = host.find(QStringLiteral("tool_") + menu)) && tool->isVisible());
        click(host, tool);
        QVERIFY(panelSettled(host, true));
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = ReaderHost::findIn(host.find(QStringLiteral("sidePanel")), entry)) && row->isVisible());
        click(host, row);
        QVERIFY(!reader->view()->toolbarOpen());
        QVERIFY(panelSettled(host, false));
        f.pump(250);
        noWarnings(host);
    }

    // The page being read stays in place through every resize, across the layout switch too.
    void resizeKeepsThePageInPlace()
    {
        ReaderController *reader = openReady();
        QVERIFY(reader);
        ReaderHost host(reader, 680, false);
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(host.window, Qt::Key_Left);
        const int page = reader->pageIndex();
        QCOMPARE(page, 8);
        QQuickItem *gallery = host.find(QStringLiteral("pageGallery"));
        QVERIFY(gallery);
        for (int width : {600, 900, 1100, 651, 650, 680}) {
            host.window->setWidth(width);
            QTRY_COMPARE(gallery->width(), double(width));
            QQuickItem *shown = host.find(QStringLiteral("pageFrame") + QString::number(page));
            QVERIFY(shown);
            // The shown page covers the gallery exactly: no part of another page is in view.
            QTRY_COMPARE(shown->parentItem()->mapToItem(gallery, QPointF(0, 0)).x(), 0.0);
            QCOMPARE(shown->parentItem()->width(), gallery->width());
            QCOMPARE(reader->pageIndex(), page);
        }
        noWarnings(host);
    }

    // Marks are drawn with their page image: while the image still arrives, none floats on the
    // blank page.
    void marksWaitForTheirPageImage()
    {
        QVERIFY(!seedServiceAnnotation(firstToken(), 0, firstWordsHighlight()).isEmpty());
        QVERIFY(f.store->slowBody(QStringLiteral("^/books/[^/]+/(images|sec|images/sec)/0\\."), 60, 512));
        ReaderController *reader = f.openBook(firstBook());
        ReaderHost host(reader, 651, false);
        QVERIFY(f.waitFor([reader] {
            PaperController *paper = reader->getPaperController(0);
            return reader->opening()->state() == QLatin1String("success") && paper && !paper->pageAnnotations().isEmpty();
        }, 20000));
        QQuickItem *image = host.find(QStringLiteral("pageImage0"));
        QVERIFY(image);
        QQuickItem *line = nullptr;
        QTRY_VERIFY((line = ReaderHost::findIn(host.find(QStringLiteral("pageFrame0")), QStringLiteral("annotationLine"))));
        QVERIFY(image->property("status").toInt() != 1); // Image.Ready: the image is still on its way
        QVERIFY(!line->isVisible());
        QVERIFY(f.waitFor([image] { return image->property("status").toInt() == 1; }, 20000));
        QTRY_VERIFY(line->isVisible());
        // The dark page reloads the image; its marks stay meanwhile.
        click(host, host.find(QStringLiteral("darkPageToggle")));
        QVERIFY(line->isVisible());
        noWarnings(host);
    }

    // A saved annotation's box closed by turning the page leaves the page taking the pointer:
    // on the new page a long press selects.
    void pageTurnedUnderAnOpenBoxTakesThePointer()
    {
        QVERIFY(!seedServiceAnnotation(firstToken(), 0, firstWordsHighlight()).isEmpty());
        ReaderController *reader = openReady();
        QVERIFY(reader);
        QCOMPARE(reader->pageIndex(), 0);
        ReaderHost host(reader, 651, false);
        PaperController *paper = reader->getPaperController(0);
        QVERIFY(f.waitFor([paper] { return !paper->pageAnnotations().isEmpty(); }));
        const QVariantMap line = paper->pageAnnotations().first().toMap().value(QStringLiteral("lines")).toList().first().toMap();
        QTest::mouseClick(host.window, Qt::LeftButton, Qt::NoModifier, windowPointOfWord(reader, host, line));
        QVERIFY(reader->selection()->annotationBoxVisible());
        QCOMPARE(reader->selection()->interaction()->stateName(), QStringLiteral("SavedAnnotationBox"));
        click(host, ReaderHost::findIn(host.find(QStringLiteral("sidePanel")), QStringLiteral("pagingNext")));
        QCOMPARE(reader->pageIndex(), 1);
        QVERIFY(f.waitFor([reader] { return reader->layout()->isLaidOut(1); }, 20000));
        QVERIFY(!host.find(QStringLiteral("annotationBox"))->isVisible() || !reader->selection()->annotationBoxVisible());
        f.pump(20);
        QCOMPARE(reader->selection()->interaction()->stateName(), QStringLiteral("Reading"));
        const QList<QVariantMap> words = threeWordsNearMiddle(reader, host);
        QVERIFY(words.size() == 3);
        longPress(host, windowPointOfWord(reader, host, words.at(1)));
        QCOMPARE(idsOf(reader->getPaperController(1)->selectedWords()), QList<int>{words.at(1).value(QStringLiteral("id")).toInt()});
        QVERIFY(reader->selection()->annotationBoxVisible());
        QVERIFY(reader->annotations()->annotationBoxData().value(QStringLiteral("token")).toString().isEmpty());
        noWarnings(host);
    }

    // A local copy naming pages the book does not have: those are left out of the bookmarks
    // menu, and an annotations entry for one turns to nothing; the book reads on.
    void marksOnPagesTheBookLacksAreSkipped()
    {
        QList<records::AnnotaionModel> copy;
        for (const auto &[token, page, body] : {std::tuple{QStringLiteral("bm-far"), 9999, bookmarkBody()},
                                                std::tuple{QStringLiteral("bm-near"), 1, bookmarkBody()},
                                                std::tuple{QStringLiteral("hl-far"), 9999, firstWordsHighlight()}}) {
            QJsonObject json = body;
            json.insert(QStringLiteral("token"), token);
            json.insert(QStringLiteral("page_index"), page);
            QString error;
            const std::optional<records::AnnotaionModel> model = records::AnnotaionModel::fromJson(json, &error);
            QVERIFY2(model, qPrintable(error));
            copy.append(*model);
        }
        bool written = false;
        reader::ReaderStore::instance()->putAnnotations(firstToken(), copy).then([&written](bool ok) { written = ok; });
        QVERIFY(f.settle([&written] { return written; }));
        ReaderController *reader = openReady();
        QVERIFY(reader);
        QCOMPARE(reader->annotations()->allAnnotations().size(), 3);
        ReaderHost host(reader, 651, false);
        const int page = reader->pageIndex();
        click(host, host.find(QStringLiteral("panelMenu")));
        QQuickItem *tool = nullptr;
        QTRY_VERIFY((tool = host.find(QStringLiteral("tool_bookmark"))) && tool->isVisible());
        click(host, tool);
        QQuickItem *panel = host.find(QStringLiteral("sidePanel"));
        QQuickItem *only = nullptr;
        QTRY_VERIFY((only = ReaderHost::findIn(panel, QStringLiteral("bookmarkEntry0"))) && only->isVisible());
        QCOMPARE(only->property("trailingText").toString(), reader->view()->persianDigits(2));
        QVERIFY(!ReaderHost::findIn(panel, QStringLiteral("bookmarkEntry1")));
        // The far highlight's entry in the annotations menu leads nowhere.
        click(host, host.find(QStringLiteral("panelMenu")));
        QTRY_VERIFY((tool = host.find(QStringLiteral("tool_annotations"))) && tool->isVisible());
        click(host, tool);
        QQuickItem *far = nullptr;
        for (int i = 0; i < 3 && !far; ++i) {
            QQuickItem *row = nullptr;
            QTRY_VERIFY((row = ReaderHost::findIn(panel, QStringLiteral("annotationEntry") + QString::number(i))));
            if (row->property("trailingText").toString().contains(reader->view()->persianDigits(10000)))
                far = row;
        }
        QVERIFY(far);
        click(host, far);
        f.pump(250);
        QCOMPARE(reader->pageIndex(), page);
        noWarnings(host);
    }

    // ↑ and ↓ turn pages as the upright paging buttons do.
    void upAndDownTurnPages()
    {
        ReaderController *reader = openReady();
        QVERIFY(reader);
        ReaderHost host(reader, 651, false);
        const int start = reader->pageIndex();
        QTest::keyClick(host.window, Qt::Key_Down);
        QCOMPARE(reader->pageIndex(), start + 1);
        QCOMPARE(host.find(QStringLiteral("pageNumber"))->property("text").toString(), reader->view()->persianDigits(start + 2));
        QTest::keyClick(host.window, Qt::Key_Up);
        QCOMPARE(reader->pageIndex(), start);
    }

    // The bookmarks menu lists pages in reading order (page 3 before page 11, though "10" < "2").
    void bookmarksMenuInPageOrder()
    {
        for (int page : {10, 2})
            QVERIFY(!seedServiceAnnotation(firstToken(), page, bookmarkBody()).isEmpty());
        ReaderController *reader = openReady();
        QVERIFY(reader);
        QVERIFY(f.waitFor([reader] { return reader->search()->bookmarks().size() == 2; }));
        ReaderHost host(reader, 651, false);
        click(host, host.find(QStringLiteral("panelMenu")));
        QQuickItem *tool = nullptr;
        QTRY_VERIFY((tool = host.find(QStringLiteral("tool_bookmark"))) && tool->isVisible());
        click(host, tool);
        QQuickItem *first = nullptr;
        QQuickItem *second = nullptr;
        QQuickItem *panel = host.find(QStringLiteral("sidePanel"));
        QTRY_VERIFY((first = ReaderHost::findIn(panel, QStringLiteral("bookmarkEntry0")))
                    && (second = ReaderHost::findIn(panel, QStringLiteral("bookmarkEntry1"))));
        QCOMPARE(first->property("trailingText").toString(), reader->view()->persianDigits(3));
        QCOMPARE(second->property("trailingText").toString(), reader->view()->persianDigits(11));
        noWarnings(host);
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestReaderHands)
#include "tst_reader_hands.moc"
