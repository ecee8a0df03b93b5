// The reading road through the whole client, as a user goes it: sign in, open the owned book from
// the library, turn pages by button, wheel, keys and slider, zoom, select words and mark them (a
// highlight in each colour, an underline), write a free note, bookmark the page with its ribbon,
// search and go to a hit, use the contents, leave — and on opening the book again find every mark
// on its words and the note as written, here and on the service. Then the note edited in its box
// and a tool pressed on another page, a bookmark set and taken back while the service fails, the
// note field of a word on the page's last line, and a word at a line's end marked from its box.

#include "support/RoadHarness.h"

#include "controllers/reader_word_place.h"

#include "features/reader/view/PaperController.h"
#include "features/reader/ReaderController.h"
#include "features/reader/view/ReaderLayout.h"
#include "features/reader/annotations/ReaderAnnotations.h"
#include "features/reader/opening/ReaderOpening.h"
#include "features/reader/search/ReaderSearch.h"
#include "features/reader/view/ReaderView.h"
#include "shell/ServiceRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace pagora;
using pagora::reader::PaperController;
using pagora::reader::ReaderController;

namespace {

const QString kNote = QStringLiteral("C++ a+b=c 50% x&y یادداشتی برای این صفحه");
const QString kNoteAddition = QStringLiteral(" و بازنویسی");

ReaderController *openReader()
{
    return shell::ServiceRegistry::instance()->find<ReaderController>();
}

// Runs of three words, one run per line, from lines in the middle of the page and well inside
// the view (away from the note icons at the page's left edge).
QList<QList<QVariantMap>> runsOnSeparateLines(ReaderController *reader, QQuickItem *pointer, int wanted)
{
    QMap<int, QList<QVariantMap>> byLine;
    for (const QVariant &v : reader->layout()->wordsByPage(reader->pageIndex()))
        byLine[v.toMap().value(QStringLiteral("line")).toInt()].append(v.toMap());
    QList<QList<QVariantMap>> runs;
    const QRectF inside(80, 120, pointer->width() - 160, pointer->height() - 240);
    const QList<int> lines = byLine.keys();
    // Every other line, so that no two marks touch.
    for (int l = 0; l < lines.size() && runs.size() < wanted; l += 2) {
        QList<QVariantMap> words = byLine.value(lines.at(l));
        std::sort(words.begin(), words.end(), [](const QVariantMap &a, const QVariantMap &b) {
            return a.value(QStringLiteral("id")).toInt() < b.value(QStringLiteral("id")).toInt();
        });
        for (int i = 0; i + 2 < words.size(); ++i) {
            const QList<QVariantMap> run{words.at(i), words.at(i + 1), words.at(i + 2)};
            bool fits = true;
            for (const QVariantMap &w : run)
                fits = fits && w.value(QStringLiteral("width")).toDouble() >= 8 && inside.contains(test::pointerPointOfWord(reader, w));
            if (fits) {
                runs.append(run);
                break;
            }
        }
    }
    return runs;
}

QVariantMap rangeOf(const QList<QVariantMap> &run)
{
    const auto at = [](const QVariantMap &w) {
        return QVariantMap{{QStringLiteral("paragraph"), w.value(QStringLiteral("parNumber")).toInt()},
                           {QStringLiteral("word"), w.value(QStringLiteral("wordNumber")).toInt()}};
    };
    return {{QStringLiteral("start"), at(run.first())}, {QStringLiteral("end"), at(run.last())}};
}

QVariantMap rangeOfAnnotation(const QJsonObject &a)
{
    const QJsonObject p = a.value(QStringLiteral("properties")).toObject();
    const auto at = [](const QJsonObject &o) {
        return QVariantMap{{QStringLiteral("paragraph"), o.value(QStringLiteral("paragraph")).toInt()},
                           {QStringLiteral("word"), o.value(QStringLiteral("word")).toInt()}};
    };
    return {{QStringLiteral("start"), at(p.value(QStringLiteral("start")).toObject())},
            {QStringLiteral("end"), at(p.value(QStringLiteral("end")).toObject())}};
}

} // namespace

class TestReadingRoad : public QObject
{
    Q_OBJECT

    test::RoadHarness road;
    QString bookToken;
    // The page the marks and the note were made on.
    int markedPage = -1;

    // The book's annotations as the service lists them (a bare JSON list).
    QJsonArray serviceAnnotations()
    {
        static QNetworkAccessManager manager;
        QNetworkRequest request{QUrl(road.store().baseUrl() + QStringLiteral("/api/e-books/") + bookToken + QStringLiteral("/annotations"))};
        request.setRawHeader("authorization", road.clientToken().toUtf8());
        QNetworkReply *reply = manager.get(request);
        QSignalSpy done(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            done.wait(15000);
        const QJsonArray list = QJsonDocument::fromJson(reply->readAll()).array();
        reply->deleteLater();
        return list;
    }

    bool pageReady(int page)
    {
        return road.waitFor([page] {
            ReaderController *reader = openReader();
            PaperController *paper = reader ? reader->getPaperController(page) : nullptr;
            return reader && reader->pageIndex() == page && paper && paper->imageStatus() == QLatin1String("done")
                && reader->layout()->isLaidOut(page);
        }, 30000);
    }

    bool synced()
    {
        return road.waitFor([] {
            ReaderController *reader = openReader();
            return reader && reader->annotations()->pendingRequests() == 0;
        }, 30000);
    }

    // The changes of annotations the client sent the service since the given line of its request
    // log (what is only read, and the reading progress, are left out).
    QStringList changesSince(qsizetype from)
    {
        QStringList changes;
        for (const QString &line : road.store().requestLines().mid(from)) {
            if (!line.startsWith(QLatin1String("GET ")) && line.contains(QLatin1String("/annotations")))
                changes.append(line);
        }
        return changes;
    }

    // Leaves the reader with its back button, opens the book again from the library and reads on
    // to the page; the reader of this opening (the last one is released with its route).
    ReaderController *reopenAt(int page)
    {
        ReaderController *left = openReader();
        if (!road.click(QStringLiteral("readerBack")) || !road.waitForRoute(QStringLiteral("/Home"), 20000)
            || !road.click(QStringLiteral("readButton0")) || !road.waitForRoute(QStringLiteral("/Reader"), 20000)
            || !road.waitFor([left] { return openReader() && openReader() != left; }, 20000))
            return nullptr;
        ReaderController *reader = openReader();
        if (!road.waitFor([reader] { return reader->opening()->state() == QLatin1String("success"); }, 30000)
            || !pageReady(reader->pageIndex()))
            return nullptr;
        road.key(Qt::Key_Home);
        road.key(Qt::Key_Left, Qt::NoModifier, page);
        return pageReady(page) ? reader : nullptr;
    }

    // Whether the ribbon of the page in view shows the page as bookmarked.
    bool ribbonOn() const
    {
        QQuickItem *ribbon = road.item(QStringLiteral("bookmarkButton"));
        return ribbon && ribbon->property("on").toBool();
    }

    // Of the page's words a finger presses well (wide enough, at a place `fits` takes), the one
    // whose place `score` puts highest (the rightmost, the lowest…); empty when none fits.
    static QVariantMap furthestWord(ReaderController *reader, int page, const std::function<bool(QPointF)> &fits,
                                    const std::function<double(QPointF)> &score)
    {
        QVariantMap best;
        double bestScore = 0;
        for (const QVariant &v : reader->layout()->wordsByPage(page)) {
            const QPointF at = test::pointerPointOfWord(reader, v.toMap());
            if (v.toMap().value(QStringLiteral("width")).toDouble() >= 8 && fits(at) && (best.isEmpty() || score(at) > bestScore)) {
                bestScore = score(at);
                best = v.toMap();
            }
        }
        return best;
    }

    // A long press on the page (held past the selection's delay), as a finger selects a word.
    bool longPress(QPointF at)
    {
        if (!road.press(QStringLiteral("pagePointer"), at))
            return false;
        road.passTime(200);
        return road.release(QStringLiteral("pagePointer"), at);
    }

private slots:
    void initTestCase()
    {
        road.store().keepRequestLines(true);
        ROAD_VERIFY(road, road.startStore());
        ROAD_VERIFY(road, road.startAsNewUser());
    }

    void cleanupTestCase() { road.stopClient(); }

    void reading()
    {
        // Signed in from the profile tab, then the library.
        ROAD_VERIFY(road, road.signIn());
        // What the demo account holds of the book already is not the road's: gone before the
        // book is first opened here.
        const QJsonArray library = road.service("GET", QStringLiteral("/api/library")).value(QStringLiteral("data")).toArray();
        QVERIFY(!library.isEmpty());
        bookToken = library.first().toObject().value(QStringLiteral("book")).toObject().value(QStringLiteral("token")).toString();
        QVERIFY(!bookToken.isEmpty());
        for (const QJsonValue &v : serviceAnnotations())
            road.service("DELETE", QStringLiteral("/api/annotations/") + v.toObject().value(QStringLiteral("token")).toString());
        QVERIFY(serviceAnnotations().isEmpty());
        ROAD_VERIFY(road, road.click("homeTab1"));
        ROAD_VERIFY(road, road.click("readButton0"));
        ROAD_VERIFY(road, road.waitForRoute("/Reader", 20000));
        ReaderController *reader = openReader();
        QVERIFY(reader);
        QCOMPARE(reader->bookToken(), bookToken);
        QVERIFY(pageReady(reader->pageIndex()));
        QVERIFY(synced());
        const int first = reader->pageIndex();

        // Pages: the button, the wheel, the keys.
        ROAD_VERIFY(road, road.click("pagingNext"));
        QVERIFY(road.waitFor([reader, first] { return reader->pageIndex() == first + 1; }));
        ROAD_VERIFY(road, road.wheel("pagePointer", -1));
        QVERIFY(road.waitFor([reader, first] { return reader->pageIndex() == first + 2; }));
        road.key(Qt::Key_Left);
        QVERIFY(road.waitFor([reader, first] { return reader->pageIndex() == first + 3; }));
        road.key(Qt::Key_Right);
        QVERIFY(road.waitFor([reader, first] { return reader->pageIndex() == first + 2; }));
        QCOMPARE(road.textOf("pageNumber"), reader->view()->persianDigits(first + 3));
        // The slider: its thumb dragged to the middle turns there when it is let go.
        QQuickItem *slider = road.item(QStringLiteral("pageSlider"));
        QVERIFY(slider);
        auto *handle = slider->property("handle").value<QQuickItem *>();
        QVERIFY(handle);
        const int beforeSlide = reader->pageIndex();
        ROAD_VERIFY(road, road.drag("pageSlider", handle->mapToItem(slider, QPointF(handle->width() / 2, handle->height() / 2)),
                                    QPointF(slider->width() / 2, slider->height() / 2)));
        QVERIFY(road.waitFor([reader, beforeSlide] { return reader->pageIndex() != beforeSlide; }));
        QCOMPARE(reader->view()->toolbarPage(), reader->pageIndex());
        QCOMPARE(road.textOf("pageNumber"), reader->view()->persianDigits(reader->pageIndex() + 1));
        road.key(Qt::Key_Home);
        QVERIFY(road.waitFor([reader] { return reader->pageIndex() == 0; }));

        // Zoom in and back out with the zoom strip's label telling.
        ROAD_VERIFY(road, road.click("tool_zoom"));
        ROAD_VERIFY(road, road.waitForItem("zoomLabel"));
        road.key(Qt::Key_Equal);
        QVERIFY(road.waitFor([this] { return road.textOf("zoomLabel") == QStringLiteral("% ۱۱۰"); }));
        road.key(Qt::Key_Minus);
        QVERIFY(road.waitFor([this] { return road.textOf("zoomLabel") == QStringLiteral("% ۱۰۰"); }));
        ROAD_VERIFY(road, road.click("tool_zoom"));

        // The marks go on a page of text: read on to the first one.
        QQuickItem *pointer = road.item(QStringLiteral("pagePointer"));
        QVERIFY(pointer);
        QList<QList<QVariantMap>> runs;
        for (int turns = 0; turns < 10; ++turns) {
            QVERIFY(pageReady(reader->pageIndex()));
            runs = runsOnSeparateLines(reader, pointer, 4);
            if (runs.size() == 4)
                break;
            const int was = reader->pageIndex();
            road.key(Qt::Key_Left);
            QVERIFY(road.waitFor([reader, was] { return reader->pageIndex() == was + 1; }));
        }
        QVERIFY2(runs.size() == 4, "four lines of text in view");
        const int page = reader->pageIndex();
        markedPage = page;

        // An underline: a long press selects a word, the box's underline button marks it; Escape
        // puts the underline tool it leaves in hand down again.
        const QList<QVariantMap> &underlined = runs.at(3);
        ROAD_VERIFY(road, longPress(test::pointerPointOfWord(reader, underlined.at(1))));
        ROAD_VERIFY(road, road.click("boxUnderline"));
        QVERIFY(synced());
        road.key(Qt::Key_Escape);

        // A highlight in each colour, with the highlight tool and its colour toolbar.
        ROAD_VERIFY(road, road.click("tool_highlight"));
        for (int colour = 0; colour < 3; ++colour) {
            ROAD_VERIFY(road, road.click(QStringLiteral("toolbarColor") + QString::number(colour)));
            const QList<QVariantMap> &run = runs.at(colour);
            ROAD_VERIFY(road, road.drag("pagePointer", test::pointerPointOfWord(reader, run.first()), test::pointerPointOfWord(reader, run.last())));
        }
        QVERIFY(synced());
        ROAD_VERIFY(road, road.click("tool_highlight"));
        // A free note, typed.
        ROAD_VERIFY(road, road.click("tool_text"));
        ROAD_VERIFY(road, road.typeInto("noteFieldInput", kNote));
        ROAD_VERIFY(road, road.click("noteConfirm"));
        QVERIFY(synced());
        if (road.shows("noteClose"))
            ROAD_VERIFY(road, road.click("noteClose"));

        // The page's bookmark, by its ribbon.
        ROAD_VERIFY(road, road.click("bookmarkToggle"));
        QVERIFY(synced());

        // Search, and go to a hit.
        ROAD_VERIFY(road, road.click("tool_search"));
        ROAD_VERIFY(road, road.typeInto("searchField", QStringLiteral("تابع")));
        road.key(Qt::Key_Return);
        ROAD_VERIFY(road, road.waitForItem("searchEntry0", 20000));
        ROAD_VERIFY(road, road.click("searchEntry0"));
        QVERIFY(road.waitFor([reader] { return !reader->search()->searchTarget().isEmpty(); }));
        const int hitPage = reader->search()->searchTarget().value(QStringLiteral("page_index")).toInt();
        QVERIFY(road.waitFor([reader, hitPage] { return reader->pageIndex() == hitPage; }));

        // The contents: an entry turns to its page and the menu closes.
        ROAD_VERIFY(road, road.click("panelMenu"));
        ROAD_VERIFY(road, road.click("tool_menu"));
        ROAD_VERIFY(road, road.click("tocEntry1"));
        ROAD_VERIFY(road, road.waitForGone("tocEntry1"));

        // Leave, and open the book again.
        QVERIFY(synced());
        reader = reopenAt(page);
        ROAD_VERIFY(road, reader);
        PaperController *paper = reader->getPaperController(page);
        QVERIFY(road.waitFor([paper] { return paper->pageAnnotations().size() == 4 && !paper->pageNoteAnnotations().isEmpty(); }));
        QVERIFY(paper->bookmarked());
        ROAD_VERIFY(road, road.waitForItem("noteIcon"));

        // Every mark on its words, here and on the service; the note as it was written.
        const QJsonArray onService = serviceAnnotations();
        QSet<QString> colours;
        int highlights = 0;
        int underlines = 0;
        QString note;
        int bookmarks = 0;
        for (const QJsonValue &v : onService) {
            const QJsonObject a = v.toObject();
            const QString type = a.value(QStringLiteral("type")).toString();
            if (type == QLatin1String("highlight") || type == QLatin1String("underline")) {
                QCOMPARE(a.value(QStringLiteral("page_index")).toInt(), page);
                const QVariantMap range = rangeOfAnnotation(a);
                if (type == QLatin1String("highlight")) {
                    bool matches = false;
                    for (int i = 0; i < 3; ++i)
                        matches = matches || range == rangeOf(runs.at(i));
                    QVERIFY2(matches, "a highlight on the words it was made on");
                    colours.insert(a.value(QStringLiteral("color")).toString().toLower());
                    ++highlights;
                } else {
                    QCOMPARE(range, rangeOf({underlined.at(1)}));
                    ++underlines;
                }
            } else if (type == QLatin1String("shape")) {
                note = a.value(QStringLiteral("text")).toString();
            } else if (type == QLatin1String("bookmark")) {
                QCOMPARE(a.value(QStringLiteral("page_index")).toInt(), page);
                ++bookmarks;
            }
        }
        QCOMPARE(highlights, 3);
        QCOMPARE(colours.size(), 3);
        QCOMPARE(underlines, 1);
        QCOMPARE(bookmarks, 1);
        QCOMPARE(note, kNote);
        // The same on the page as the client shows it.
        int drawn = 0;
        for (const QVariant &v : paper->pageAnnotations())
            drawn += v.toMap().value(QStringLiteral("lines")).toList().isEmpty() ? 0 : 1;
        QCOMPARE(drawn, 4);
        QCOMPARE(paper->pageNoteAnnotations().first().toMap().value(QStringLiteral("text")).toString(), kNote);

        // The underline, clicked, goes with its delete icon — here and on the service.
        ROAD_VERIFY(road, road.click("pagePointer", test::pointerPointOfWord(reader, underlined.at(1))));
        ROAD_VERIFY(road, road.click("boxRemove"));
        QVERIFY(synced());
        QCOMPARE(paper->pageAnnotations().size(), 3);
        int left = 0;
        for (const QJsonValue &v : serviceAnnotations())
            left += v.toObject().value(QStringLiteral("type")).toString() == QLatin1String("underline") ? 1 : 0;
        QCOMPARE(left, 0);
        // The deletion opens the side panel over the page.
        ROAD_VERIFY(road, road.waitForItem("tocEntry0"));
    }

    // The free note, clicked, edited and confirmed; its box closed, the page turned and the
    // highlight tool pressed: the service holds the edited text, the edit is the only thing sent
    // (as the note's own change), and the annotations menu lists the note on its page, as a note,
    // with that text.
    void editedNoteThenAToolOnTheNextPage()
    {
        ReaderController *reader = openReader();
        QVERIFY(reader);
        QCOMPARE(reader->pageIndex(), markedPage);
        // The service's annotations as they stand, by token.
        QMap<QString, QJsonObject> before;
        QString noteToken;
        for (const QJsonValue &v : serviceAnnotations()) {
            before.insert(v.toObject().value(QStringLiteral("token")).toString(), v.toObject());
            if (v.toObject().value(QStringLiteral("type")).toString() == QLatin1String("shape"))
                noteToken = v.toObject().value(QStringLiteral("token")).toString();
        }
        QVERIFY(!noteToken.isEmpty());
        const qsizetype from = road.store().requestLines().size();

        // The note's icon, clicked with the side panel still open: the panel goes, and the note
        // box and its field are the user's whole.
        ROAD_VERIFY(road, road.click("noteIcon"));
        ROAD_VERIFY(road, road.waitForGone("tocEntry0"));
        ROAD_VERIFY(road, road.click("noteFieldInput"));
        road.key(Qt::Key_End, Qt::ControlModifier);
        road.type(kNoteAddition);
        ROAD_VERIFY(road, road.click("noteConfirm"));
        QVERIFY(synced());
        ROAD_VERIFY(road, road.click("noteClose"));
        ROAD_VERIFY(road, road.waitForGone("noteFieldInput"));
        // The edit went as the note's own change (sent again with its token, to its page), taken.
        const QStringList edit = changesSince(from);
        const QString notePage = QStringLiteral("/api/e-books/%1/pages/%2/annotations").arg(bookToken).arg(markedPage);
        QVERIFY2(!edit.isEmpty(), "the edit reached the service");
        for (const QString &line : edit) {
            QVERIFY2((line.contains(notePage + QStringLiteral(" ")) || line.contains(QStringLiteral("/api/annotations/") + noteToken + QStringLiteral(" ")))
                         && line.endsWith(QLatin1String(" -> 200")),
                     qPrintable(edit.join(u'\n')));
        }

        // The next page, and the highlight tool pressed there: nothing at all is sent.
        const qsizetype afterEdit = road.store().requestLines().size();
        ROAD_VERIFY(road, road.click("pagingNext"));
        QVERIFY(pageReady(markedPage + 1));
        ROAD_VERIFY(road, road.click("tool_highlight"));
        road.passTime(1000);
        QVERIFY(synced());
        ROAD_VERIFY(road, road.click("tool_highlight"));
        QVERIFY(synced());
        QVERIFY2(changesSince(afterEdit).isEmpty(), qPrintable(changesSince(afterEdit).join(u'\n')));

        // On the service: the note with its edited text, on its page, still a note; every other
        // annotation as it was.
        const QJsonArray after = serviceAnnotations();
        QCOMPARE(after.size(), before.size());
        for (const QJsonValue &v : after) {
            const QJsonObject a = v.toObject();
            const QString token = a.value(QStringLiteral("token")).toString();
            QVERIFY(before.contains(token));
            if (token != noteToken) {
                QCOMPARE(a, before.value(token));
                continue;
            }
            QCOMPARE(a.value(QStringLiteral("type")).toString(), QStringLiteral("shape"));
            QCOMPARE(a.value(QStringLiteral("page_index")).toInt(), markedPage);
            QCOMPARE(a.value(QStringLiteral("text")).toString(), kNote + kNoteAddition);
        }

        // The annotations menu, one row per annotation (the bookmark too): the note's row on its
        // page, with the note's mark and text; the highlights as highlights.
        ROAD_VERIFY(road, road.click("panelMenu"));
        ROAD_VERIFY(road, road.click("tool_annotations"));
        ROAD_VERIFY(road, road.waitForItem("annotationEntry0"));
        const QString pageText = QStringLiteral("ص ") + reader->view()->persianDigits(markedPage + 1);
        QString noteRow;
        int highlightRows = 0;
        QQuickItem *list = road.item(QStringLiteral("annotationsList"));
        QVERIFY(list);
        QCOMPARE(list->property("count").toInt(), after.size());
        for (int row = 0; row < after.size(); ++row) {
            const QString name = QStringLiteral("annotationEntry") + QString::number(row);
            ROAD_VERIFY(road, road.scrollIntoView(name));
            const QString glyph = road.item(name)->property("leadingIcon").toString();
            QVERIFY2(road.textOf(name).contains(pageText), qPrintable(road.textOf(name)));
            if (glyph == QLatin1String("note")) {
                QVERIFY2(noteRow.isEmpty(), "one note listed");
                noteRow = name;
                QVERIFY2(road.textOf(name).contains(kNote + kNoteAddition), qPrintable(road.textOf(name)));
            } else if (glyph == QLatin1String("highlight")) {
                ++highlightRows;
            }
        }
        QCOMPARE(highlightRows, 3);
        QVERIFY(!noteRow.isEmpty());
        // Chosen, it leads back to the note's page and the menu closes.
        ROAD_VERIFY(road, road.click(noteRow));
        ROAD_VERIFY(road, road.waitForGone(noteRow));
        QVERIFY(pageReady(markedPage));
    }

    // A bookmark set on the next page and taken back while the service refuses every annotation
    // request, then the service fine again and the book opened anew: the ribbon is off, the
    // service holds no bookmark there and was never asked for one once it could have taken it.
    void bookmarkTakenBackWhileTheServiceFails()
    {
        ReaderController *reader = openReader();
        QVERIFY(reader);
        const int page = markedPage + 1;
        ROAD_VERIFY(road, road.click("pagingNext"));
        QVERIFY(pageReady(page));
        QVERIFY(!ribbonOn());
        const QString addPath = QStringLiteral("/api/e-books/%1/pages/%2/annotations").arg(bookToken).arg(page);

        QVERIFY(road.store().forceStatus(QStringLiteral("annotations"), 503));
        const qsizetype from = road.store().requestLines().size();
        ROAD_VERIFY(road, road.click("bookmarkToggle"));
        QVERIFY(road.waitFor([this] { return ribbonOn(); }));
        // The add was tried and answered "not now".
        QVERIFY(road.waitFor([this, from, addPath] {
            return changesSince(from).contains(QStringLiteral("POST ") + addPath + QStringLiteral(" -> 503"));
        }, 10000));
        QVERIFY(synced());
        ROAD_VERIFY(road, road.click("bookmarkToggle"));
        QVERIFY(road.waitFor([this] { return !ribbonOn(); }));
        QVERIFY(synced());
        QVERIFY(road.store().clearFaults());
        const qsizetype cleared = road.store().requestLines().size();

        reader = reopenAt(page);
        ROAD_VERIFY(road, reader);
        QVERIFY(synced());
        road.passTime(5000);
        QVERIFY(synced());
        QVERIFY(!reader->getPaperController(page)->bookmarked());
        QVERIFY(!ribbonOn());
        QVERIFY2(changesSince(cleared).isEmpty(), qPrintable(changesSince(cleared).join(u'\n')));
        int bookmarks = 0;
        for (const QJsonValue &v : serviceAnnotations()) {
            if (v.toObject().value(QStringLiteral("type")).toString() == QLatin1String("bookmark")) {
                QCOMPARE(v.toObject().value(QStringLiteral("page_index")).toInt(), markedPage);
                ++bookmarks;
            }
        }
        QCOMPARE(bookmarks, 1);
    }

    // A word on the page's last line, long-pressed, and its box's note button pressed: the note
    // field opens where the user sees all of it.
    void boxOnTheLastLineShowsItsNoteField()
    {
        ReaderController *reader = openReader();
        QVERIFY(reader);
        // Back to the page of text the marks are on.
        road.key(Qt::Key_Right, Qt::NoModifier, reader->pageIndex() - markedPage);
        QVERIFY(pageReady(markedPage));
        QQuickItem *pointer = road.item(QStringLiteral("pagePointer"));
        QVERIFY(pointer);
        const QVariantMap word = furthestWord(
            reader, markedPage, [pointer](QPointF at) { return at.x() > 120 && at.x() < pointer->width() - 160 && at.y() < pointer->height(); },
            [](QPointF at) { return at.y(); });
        QVERIFY(!word.isEmpty());
        ROAD_VERIFY(road, longPress(test::pointerPointOfWord(reader, word)));
        ROAD_VERIFY(road, road.click("boxText"));
        road.passTime(300);
        QQuickItem *field = road.item(QStringLiteral("annotationNote"));
        QVERIFY(field);
        const QRectF whole = field->mapRectToScene(QRectF(0, 0, field->width(), field->height()));
        QVERIFY2(QRectF(QPointF(0, 0), road.window()->size()).contains(whole), "the note field in the window");
        // Escape folds the field away, a second one closes the box with its selection.
        road.key(Qt::Key_Escape);
        QVERIFY(road.waitFor([field] { return field->height() < 2; }));
        road.key(Qt::Key_Escape);
        ROAD_VERIFY(road, road.waitForGone("annotationBox"));
    }

    // A word at the right end of a line, long-pressed: its box stands clear of the side toolbar,
    // and its last colour, pressed, marks the word in that colour here and on the service.
    void boxAtTheLineEndKeepsItsColoursInReach()
    {
        ReaderController *reader = openReader();
        QVERIFY(reader);
        QQuickItem *pointer = road.item(QStringLiteral("pagePointer"));
        QVERIFY(pointer);
        // Back to the page of text the marks are on.
        const int page = markedPage;
        road.key(Qt::Key_Right, Qt::NoModifier, reader->pageIndex() - page);
        QVERIFY(pageReady(page));
        // The rightmost word of the page's middle, where a line of Persian text begins.
        const QVariantMap word = furthestWord(
            reader, page, [pointer](QPointF at) { return at.y() > pointer->height() / 3 && at.y() < pointer->height() * 2 / 3; },
            [](QPointF at) { return at.x(); });
        QVERIFY(!word.isEmpty());
        ROAD_VERIFY(road, longPress(test::pointerPointOfWord(reader, word)));
        ROAD_VERIFY(road, road.waitForItem("annotationBox"));
        const QString lastColour = QStringLiteral("boxColor2");
        ROAD_VERIFY(road, road.waitForItem(lastColour));
        // Nothing of the box lies under the side toolbar's button column.
        QQuickItem *box = road.item(QStringLiteral("annotationBox"));
        QQuickItem *toolbar = road.item(QStringLiteral("sidePanel"));
        QVERIFY(box && toolbar);
        QVERIFY2(box->mapRectToScene(QRectF(0, 0, box->width(), box->height())).right() <= toolbar->mapToScene(QPointF(0, 0)).x(),
                 "the box ends before the side toolbar");
        const int before = serviceAnnotations().size();
        ROAD_VERIFY(road, road.click(lastColour));
        QVERIFY(synced());
        const QJsonArray after = serviceAnnotations();
        QCOMPARE(after.size(), before + 1);
        bool found = false;
        for (const QJsonValue &v : after) {
            const QJsonObject a = v.toObject();
            found = found || (a.value(QStringLiteral("type")).toString() == QLatin1String("highlight")
                              && a.value(QStringLiteral("page_index")).toInt() == page
                              && rangeOfAnnotation(a) == rangeOf({word}));
        }
        QVERIFY2(found, "the word highlighted on the service");
        // The colour put the highlight tool in hand; Escape puts it down.
        road.key(Qt::Key_Escape);
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestReadingRoad)
#include "tst_reading_road.moc"
