// The reader for someone who does not use the pointer or does not see the screen, against a real
// pagora-store: the shown page read line by line through the accessibility tree, every control
// reached by Tab with a name a screen reader says, Enter and Space pressing them, and Escape
// closing the boxes and menus one at a time.

#include "tst_reader_screen_support.h"
#include "support/StillItem.h"

#include "core/layout/ReadingOrder.h"
#include "features/reader/opening/PageSourceWords.h"
#include "features/reader/annotations/ReaderAnnotationBox.h"
#include "features/reader/annotations/ReaderAnnotations.h"
#include "features/reader/view/ReaderInteraction.h"
#include "features/reader/view/ReaderSelection.h"
#include "features/reader/search/ReaderToolbar.h"
#include "shell/ToastModel.h"
#include "ui/cpp/Fonts.h"

#include <QAccessible>
#include <QSignalSpy>

// Opens a demo book in a real window, drives it with key presses and reads the outcome from two
// sides: the accessibility tree, for what a screen reader would say, and the object name of the
// focused item, for where the keyboard is. The data-driven tests name a box or menu in each row,
// and openThing() brings it up through the reader's own controllers or a simulated drag before the
// keys are sent. Expected page text is worked out from the page model with the same ordering code
// the reader uses. Controllers answer for state that has no visible item to look at. Most waits
// poll for a condition, because layout and animations finish in their own time.
Q_IMPORT_QML_PLUGIN(Pagora_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_UiPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_FeaturesPlugin)

using namespace pagora;
using pagora::reader::ReaderController;
using pagora::test::ReaderHost;

namespace {

// A null object and an object without an accessible interface both give an empty string, so
// callers can treat "not in the tree" and "has no name" alike.
QString nameOf(QObject *object)
{
    QAccessibleInterface *iface = object ? QAccessible::queryAccessibleInterface(object) : nullptr;
    return iface ? iface->text(QAccessible::Name) : QString();
}

// Depth first, in the tree's own child order.
void collect(QAccessibleInterface *iface, const std::function<bool(QAccessibleInterface *)> &wanted,
             QList<QAccessibleInterface *> *found, int depth = 0)
{
    // child() may return null for a slot, and the depth limit ends the walk should the tree ever
    // loop back on itself.
    if (!iface || depth > 60)
        return;
    // A match does not stop the descent, so matching nodes nested inside it are collected too,
    // after their parent.
    if (wanted(iface))
        found->append(iface);
    for (int i = 0; i < iface->childCount(); ++i)
        collect(iface->child(i), wanted, found, depth + 1);
}

// What the page's lines must read: the words in the order ReadingOrder gives, a line wherever the
// line number changes, words joined by one space.
QStringList expectedLines(const QList<core::LayoutWord> &words)
{
    QStringList lines;
    int current = 0;
    bool open = false;
    QStringList line;
    auto close = [&] {
        // A line made of blank words alone leaves no entry, rather than an empty one that no text
        // node would match.
        if (!line.isEmpty())
            lines.append(line.join(QLatin1Char(' ')));
        line.clear();
    };
    for (const core::LayoutWord &w : words) {
        // Compared with the word just before, not with all earlier ones: line numbers 0, 1, 0 give
        // three entries. The open flag makes the first word begin a line whatever its number is.
        if (!open || w.line != current) {
            close();
            current = w.line;
            open = true;
        }
        // Blank words are skipped after the line change has been noticed, so they can still end a
        // line but never add a double space.
        if (!w.str.trimmed().isEmpty())
            line.append(w.str.trimmed());
    }
    // The last line has no following word to close it.
    close();
    return lines;
}

} // namespace

// One fixture serves all the tests, and each test opens its own reader and window. The helpers
// return plain values or false instead of using QVERIFY, which would return from the helper alone
// and let the test run on.
class TestReaderAccess : public QObject
{
    Q_OBJECT

    test::ReaderFixture f;

    // Gives null when the book could not be opened, so every caller checks it first.
    ReaderController *openReady() { return test::openReadyBook(f, f.library.first()); }

    // The keys go to the window, which passes them to whatever has the focus; the caller has to
    // focus the input before typing.
    static void typeInto(ReaderHost &host, const char *text)
    {
        for (const char *c = text; *c; ++c)
            QTest::keyClick(host.window, *c);
    }

    QString focusedName(ReaderHost &host) const
    {
        QQuickItem *item = host.window->activeFocusItem();
        return item ? item->objectName() : QStringLiteral("<none>");
    }

    // The page node named for the page and the texts of its line nodes, found from the window down.
    QStringList pageLinesFromTree(ReaderHost &host, const QString &pageName, int *pageNodes)
    {
        // Counts the document nodes before filtering by name, so the caller can also notice a
        // neighbouring page that should not be in the tree. Lines are taken from the direct
        // children with the static text role, in tree order.
        QList<QAccessibleInterface *> pages;
        collect(QAccessible::queryAccessibleInterface(host.window),
                [](QAccessibleInterface *i) { return i->role() == QAccessible::Document; }, &pages);
        *pageNodes = static_cast<int>(pages.size());
        QStringList lines;
        for (QAccessibleInterface *page : std::as_const(pages)) {
            if (page->text(QAccessible::Name) != pageName)
                continue;
            for (int i = 0; i < page->childCount(); ++i) {
                QAccessibleInterface *line = page->child(i);
                if (line && line->role() == QAccessible::StaticText)
                    lines.append(line->text(QAccessible::Name));
            }
        }
        return lines;
    }

    // A page without a model gives an empty list. The caller asks for more than three lines, so
    // two empty lists cannot pass as a match.
    QStringList linesInReadingOrder(ReaderController *reader, int page)
    {
        const records::EbookPageModelPtr model = reader->opening()->pageModel(page);
        return model ? expectedLines(core::ReadingOrder::pageWords(reader::PageSourceWords::of(*model))) : QStringList();
    }

    // Presses Tab until the focus comes back round, and gives the names it stopped at.
    QStringList tabRound(ReaderHost &host, QStringList *unnamed)
    {
        // Both the names and their order matter to the caller, which compares the list with the
        // expected one exactly.
        QStringList seen;
        // The limit ends the round if the focus never returns to its first stop; the list is then
        // far too long and the comparison fails, instead of the test hanging.
        for (int i = 0; i < 80; ++i) {
            QTest::keyClick(host.window, Qt::Key_Tab);
            const QString name = focusedName(host);
            // Checked before appending, so the first stop is not listed twice. The round therefore
            // ends with the focus on the first control again, and the backward step in the test
            // relies on that.
            if (!seen.isEmpty() && name == seen.constFirst())
                break;
            seen.append(name);
            if (nameOf(host.window->activeFocusItem()).trimmed().isEmpty())
                unnamed->append(name);
        }
        return seen;
    }

    // Opens a box or menu by the name a test row gives; *shown is the item that must show, if any.
    bool openThing(const QString &open, ReaderController *reader, ReaderHost &host, QQuickItem **shown)
    {
        // Returns false when a step on the way did not take, so the test stops at the set-up
        // instead of blaming Tab or Escape. *shown is left alone for things without an item to
        // watch.
        auto *selection = reader->selection();
        auto *toolbar = reader->view()->toolbar();
        const bool wide = reader->view()->wideLayout();
        if (open == QLatin1String("annotationBox") || open == QLatin1String("annotationNote")) {
            selection->setSelectionType(QStringLiteral("highlight"));
            selection->interaction()->takeTool();
            // The annotation box comes up after a stroke over text, so this draws a highlight from
            // the first to the third of three neighbouring words. Fewer than three found means
            // there is nothing to drag over.
            const QList<QVariantMap> words = test::threeWordsNearMiddle(reader, host);
            if (words.size() != 3)
                return false;
            test::drag(host, test::windowPointOfWord(reader, host, words.at(0)), test::windowPointOfWord(reader, host, words.at(2)));
            if (!selection->annotationBoxVisible())
                return false;
            if (open == QLatin1String("annotationNote")) {
                selection->box()->boxButtonPressed(QStringLiteral("text"));
                QQuickItem *field = host.find(QStringLiteral("annotationNote"));
                if (!field)
                    return false;
                // The inner input takes the text, not the field around it, so the focus is forced
                // there before typing.
                QQuickItem *input = ReaderHost::findIn(field, QStringLiteral("noteFieldInput"));
                input->forceActiveFocus();
                typeInto(host, "abc");
            }
            *shown = host.find(QStringLiteral("annotationBox"));
        } else if (open == QLatin1String("noteBox") || open == QLatin1String("typedNote")) {
            toolbar->toolButtonPressed(QStringLiteral("text"), wide);
            if (!selection->textToolbarOpen())
                return false;
            if (open == QLatin1String("typedNote")) {
                QQuickItem *input = ReaderHost::findIn(host.find(QStringLiteral("noteBox")), QStringLiteral("noteFieldInput"));
                input->forceActiveFocus();
                typeInto(host, "note");
                // Makes sure the typed text reached the annotations. Without it the later
                // "noteKept" step could fail for want of a note rather than through a fault in
                // Escape.
                if (reader->annotations()->justText() != QLatin1String("note"))
                    return false;
            }
        } else if (open == QLatin1String("colorToolbar")) {
            toolbar->toolButtonPressed(QStringLiteral("highlight"), wide);
            *shown = host.find(QStringLiteral("colorToolbar"));
        } else if (open == QLatin1String("zoom")) {
            toolbar->toolButtonPressed(QStringLiteral("zoom"), wide);
            *shown = host.find(QStringLiteral("zoomToolbar"));
        } else if (open == QLatin1String("search")) {
            // No item is handed back for the search, the menu or the pop-up, so callers skip the
            // stillness and visibility checks for them.
            toolbar->toolButtonPressed(QStringLiteral("search"), wide);
        } else if (open == QLatin1String("menu")) {
            toolbar->showToolbar(QStringLiteral("menu"));
        } else if (open == QLatin1String("popup")) {
            QQuickItem *menu = host.find(QStringLiteral("panelMenu"));
            if (!menu)
                return false;
            // Raises the button's signal directly, so opening the pop-up does not depend on where
            // the button lies or on pointer delivery.
            QMetaObject::invokeMethod(menu, "clicked");
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        // Offscreen there is no assistive technology asking, so the tree is not kept up to
        // date unless accessibility is switched on by hand.
        QAccessible::setActive(true);
        QVERIFY(ui::installFonts());
        QVERIFY2(f.start(), "pagora-store with a signed-in demo user");
    }
    void init() { f.beginTest(); }
    void cleanup() { f.endTest(); }

    void pageLinesReadInReadingOrder()
    {
        ReaderController *reader = openReady();
        QVERIFY(reader);
        ReaderHost host(reader, 651, false);
        // When the page item is missing, the QML warnings gathered by the host are printed, as
        // they usually say why.
        QVERIFY2(host.page(), qPrintable(host.warnings.join('\n')));
        // Both numbers are worked out before the loop starts, so the setPage() inside it does not
        // shift the second one.
        for (int page : {reader->pageIndex(), reader->pageIndex() + 1}) {
            reader->view()->setPage(page);
            // The lines come from the layout, so the tree is read after this page has one.
            QVERIFY(f.waitFor([reader, page] { return reader->layout()->isLaidOut(page); }, 20000));
            const QStringList expected = linesInReadingOrder(reader, page);
            QVERIFY2(expected.size() > 3, "the demo page has text");
            // The spoken number counts from one and uses Persian digits: page index 0 is read as
            // "صفحهٔ ۱".
            const QString name = QStringLiteral("صفحهٔ ") + reader->view()->persianDigits(page + 1);
            int pageNodes = 0;
            QStringList read;
            // Waits for the number of lines alone; the texts are compared afterwards, so a wrong
            // word shows up as a readable difference and not as a timeout.
            QVERIFY(f.waitFor([&] { return (read = pageLinesFromTree(host, name, &pageNodes)).size() == expected.size(); }));
            QCOMPARE(read, expected);
            // Only the shown page is read.
            QCOMPARE(pageNodes, 1);
        }
        // The text nodes take no pointer: a press on the page still reaches the gallery.
        QQuickItem *line = host.find(QStringLiteral("pageTextLine0"));
        QVERIFY(line);
        QCOMPARE(line->acceptedMouseButtons(), Qt::NoButton);
        QVERIFY(!line->acceptHoverEvents());
    }

    void tabReachesEveryControlOnce_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QStringList>("expected");
        // The rows are put together from these lists in focus order. A strip or box comes between
        // the page and the side column, next to what it acts on, while the search fields come
        // after the column.
        const QStringList appBarAndPage{"readerBack", "darkPageToggle", "pageText", "bookmarkToggle"};
        const QStringList sideColumn{"panelCollapse", "panelMenu", "tool_text", "tool_search", "tool_highlight",
                                     "tool_zoom", "pageSlider", "pagingPrev", "pagingNext"};
        // 651 and 650 lie on either side of the change between the wide and the narrow layout, so
        // an off-by-one in that limit fails a row.
        QTest::newRow("wide") << 651 << QString() << appBarAndPage + sideColumn;
        QTest::newRow("wide zoom strip") << 651 << QStringLiteral("zoom")
                                         << appBarAndPage + QStringList{"zoomIn", "zoomOut"} + sideColumn;
        QTest::newRow("wide search menu") << 651 << QStringLiteral("search")
                                          << appBarAndPage + sideColumn + QStringList{"searchField", "searchGo"};
        QTest::newRow("wide annotation box")
            << 651 << QStringLiteral("annotationBox")
            << appBarAndPage + QStringList{"boxColor0", "boxColor1", "boxColor2", "boxHighlight", "boxUnderline", "boxText",
                                           "boxRemove"} + sideColumn;
        QTest::newRow("wide note box") << 651 << QStringLiteral("noteBox")
                                       << appBarAndPage + QStringList{"noteText", "noteClose", "noteFieldInput"} + sideColumn;
        QTest::newRow("wide colour toolbar")
            << 651 << QStringLiteral("colorToolbar")
            << appBarAndPage + QStringList{"toolbarColor0", "toolbarColor1", "toolbarColor2"} + sideColumn;
        // The narrow bar offers a paging tool where the wide column has the zoom tool, the slider
        // and the paging buttons themselves.
        const QStringList bottomBar{"tool_text", "tool_search", "tool_paging", "tool_highlight"};
        QTest::newRow("narrow, nothing open") << 650 << QStringLiteral("nothing") << appBarAndPage + bottomBar;
        QTest::newRow("narrow paging sheet")
            << 650 << QStringLiteral("paging")
            << appBarAndPage + QStringList{"pageSlider", "paging_annotations", "pagingPrevFlat", "pagingNextFlat",
                                           "paging_bookmark", "paging_menu"} + bottomBar;
    }
    void tabReachesEveryControlOnce()
    {
        QFETCH(int, width);
        QFETCH(QString, open);
        QFETCH(QStringList, expected);
        ReaderController *reader = openReady();
        QVERIFY(reader);
        ReaderHost host(reader, width, false);
        QVERIFY(host.page());
        // Stays null when nothing is opened or the opened thing has no item to watch, and the wait
        // for stillness is then skipped.
        QQuickItem *shown = nullptr;
        if (open == QLatin1String("nothing") || open == QLatin1String("paging"))
            reader->view()->setSelectedToolbar(open == QLatin1String("paging") ? open : QString());
        else if (!open.isEmpty())
            QVERIFY2(openThing(open, reader, host, &shown), qPrintable(open));
        f.pump(300);
        // A strip or box slides in on the wall clock: Tab goes round once it is in place.
        if (shown)
            QVERIFY2(test::waitUntilStill(host.window, shown), qPrintable(open));
        // Opening a box may have moved the focus into it; starting from the page gives each row
        // the same first stop.
        host.page()->forceActiveFocus();
        QStringList unnamed;
        const QStringList seen = tabRound(host, &unnamed);
        // An exact comparison, so a control that is missing, visited twice or out of order fails
        // alike.
        QCOMPARE(seen, expected);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
        // Backwards the same way round.
        QTest::keyClick(host.window, Qt::Key_Backtab);
        // The round ended on the first control, so one step back has to wrap to the last: from
        // readerBack to pagingNext in the plain wide row.
        QCOMPARE(focusedName(host), expected.constLast());
    }

    // Where the keyboard is, in both themes: a tool of the side column, a button on the app bar and
    // the page itself. Kept in $PAGORA_SHOT_DIR when set; the ring is there for Tab and not for a click.
    void focusRingShowsWhereTheKeyboardIs_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void focusRingShowsWhereTheKeyboardIs()
    {
        QFETCH(bool, dark);
        ReaderController *reader = openReady();
        QVERIFY(reader);
        ReaderHost host(reader, 651, dark);
        host.page()->forceActiveFocus();
        QQuickItem *search = host.find(QStringLiteral("tool_search"));
        QVERIFY(search);
        QQuickItem *ring = nullptr;
        // Looked up by the start of the class name, because QML adds a generated ending to the
        // name of a type defined in a .qml file.
        for (QQuickItem *child : search->childItems()) {
            if (QByteArray(child->metaObject()->className()).startsWith("FocusRing"))
                ring = child;
        }
        QVERIFY(ring);
        // The page was focused from code and no Tab has been pressed yet, so the tool must not
        // show its ring.
        QVERIFY(!ring->isVisible());
        // Forty presses are more than one full round of the controls, so a tool that cannot be
        // reached ends the loop and fails on the ring below.
        for (int i = 0; i < 40 && focusedName(host) != QLatin1String("tool_search"); ++i)
            QTest::keyClick(host.window, Qt::Key_Tab);
        QVERIFY(ring->isVisible());
        const QString dir = qEnvironmentVariable("PAGORA_SHOT_DIR");
        // The pictures are for looking at and nothing is compared with them. Without the variable
        // the test ends once the ring has been seen.
        if (!dir.isEmpty()) {
            QTest::qWait(300);
            host.window->grabWindow().save(dir + QStringLiteral("/reader-focus-tool-%1.png").arg(dark ? "dark" : "light"));
            for (int i = 0; i < 40 && focusedName(host) != QLatin1String("pageText"); ++i)
                QTest::keyClick(host.window, Qt::Key_Tab);
            QTest::qWait(300);
            host.window->grabWindow().save(dir + QStringLiteral("/reader-focus-page-%1.png").arg(dark ? "dark" : "light"));
        }
    }

    void enterAndSpacePressTheFocusedControl()
    {
        ReaderController *reader = openReady();
        QVERIFY(reader);
        ReaderHost host(reader, 651, false);
        host.page()->forceActiveFocus();
        // Presses nothing when the focus is already there. The result tells a control that was
        // reached from a loop that ran out of tries.
        auto tabTo = [&](const QString &name) {
            for (int i = 0; i < 40 && focusedName(host) != name; ++i)
                QTest::keyClick(host.window, Qt::Key_Tab);
            return focusedName(host) == name;
        };
        // Return switches the dark page on and Space switches it off, so both keys are shown to
        // work and the page ends as it began.
        QVERIFY(tabTo(QStringLiteral("darkPageToggle")));
        QTest::keyClick(host.window, Qt::Key_Return);
        QVERIFY(reader->view()->isDarkPage());
        QTest::keyClick(host.window, Qt::Key_Space);
        QVERIFY(!reader->view()->isDarkPage());
        // Space on a control presses it and does not turn the page.
        QCOMPARE(reader->pageIndex(), 0);
        QVERIFY(tabTo(QStringLiteral("tool_zoom")));
        QTest::keyClick(host.window, Qt::Key_Space);
        QCOMPARE(reader->view()->selectedToolbar(), QStringLiteral("zoom"));
        // Reachable just because Space opened the zoom strip the step before; the order of these
        // two steps matters.
        QVERIFY(tabTo(QStringLiteral("zoomIn")));
        QTest::keyClick(host.window, Qt::Key_Enter);
        QCOMPARE(reader->view()->zoomLabel(), QStringLiteral("% ۱۱۰"));
        QVERIFY(tabTo(QStringLiteral("pagingNext")));
        QTest::keyClick(host.window, Qt::Key_Return);
        // The index was 0 up to here, so from now on the ribbon under test belongs to page 1.
        QCOMPARE(reader->pageIndex(), 1);
        // The ribbon of the shown page.
        QVERIFY(tabTo(QStringLiteral("bookmarkToggle")));
        // Remembers the state instead of assuming it, since the page may already carry a bookmark.
        // Two presses bring it back, so the store's data is left as it was for the tests that
        // follow.
        const bool before = reader->getPaperController(1)->bookmarked();
        QTest::keyClick(host.window, Qt::Key_Space);
        QCOMPARE(reader->getPaperController(1)->bookmarked(), !before);
        QTest::keyClick(host.window, Qt::Key_Return);
        QCOMPARE(reader->getPaperController(1)->bookmarked(), before);
        // Each toggle may send a request; waiting for them to finish keeps them from running on
        // into the next test.
        QVERIFY(f.waitFor([reader] { return reader->annotations()->pendingRequests() == 0; }));
    }

    void escapeClosesOneThingAtATime_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QStringList>("closes");
        // Each entry in the last column stands for one press of Escape and is the name the toolbar
        // reports for it. Names ending in "Kept" are presses that close nothing because a note is
        // unsaved.
        QTest::newRow("annotation box") << 651 << "annotationBox" << QStringList{"annotationBox"};
        // Three presses: the first leaves the note field, the second is held back by the unsaved
        // "abc" with a message, and the third closes the box.
        QTest::newRow("annotation box with its note") << 651 << "annotationNote" << QStringList{"noteField", "annotationKept", "annotationBox"};
        QTest::newRow("note box") << 651 << "noteBox" << QStringList{"noteBox"};
        QTest::newRow("note box with a typed note") << 651 << "typedNote" << QStringList{"noteKept", "noteBox"};
        QTest::newRow("colour toolbar") << 651 << "colorToolbar" << QStringList{"colorToolbar"};
        QTest::newRow("zoom strip") << 651 << "zoom" << QStringList{"zoom"};
        QTest::newRow("search menu") << 651 << "search" << QStringList{"menu"};
        // In the narrow layout the paging sheet lies beneath the menu, so a second press is needed
        // to get back to the bare page.
        QTest::newRow("contents menu narrow") << 650 << "menu" << QStringList{"menu", "paging"};
        // Empty because the pop-up handles Escape itself and the toolbar has nothing to report.
        QTest::newRow("menu pop-up") << 651 << "popup" << QStringList{};
    }
    void escapeClosesOneThingAtATime()
    {
        QFETCH(int, width);
        QFETCH(QString, open);
        QFETCH(QStringList, closes);
        ReaderController *reader = openReady();
        QVERIFY(reader);
        ReaderHost host(reader, width, false);
        QVERIFY(host.page());
        auto *view = reader->view();
        auto *selection = reader->selection();
        auto *toolbar = view->toolbar();
        f.pump(300);
        host.page()->forceActiveFocus();

        QQuickItem *shown = nullptr;
        QVERIFY2(openThing(open, reader, host, &shown), qPrintable(open));
        f.pump(300);
        if (shown)
            QVERIFY(shown->isVisible());
        // Searched among the window's objects and not its items, because a QML pop-up is not an
        // item itself.
        QObject *popup = host.window->findChild<QObject *>(QStringLiteral("menuPopup"));
        if (open == QLatin1String("popup"))
            QVERIFY(popup && popup->property("visible").toBool());

        // Taken once the thing is open and before the first Escape, so the checks at the end show
        // that Escape neither turned the page nor changed the zoom.
        const int page = reader->pageIndex();
        const QString zoom = view->zoomLabel();
        // Attached after the opening, so whatever was closed on the way there is not counted.
        QSignalSpy said(toolbar, &reader::ReaderToolbar::innermostClosed);
        auto *toasts = shell::ToastModel::instance();
        for (int i = 0; i < closes.size(); ++i) {
            QTest::keyClick(host.window, Qt::Key_Escape);
            if (closes.at(i).endsWith(QLatin1String("Kept"))) {
                // Not dropped silently: the box stays and says why.
                QVERIFY(toasts->isVisible());
                QVERIFY(toasts->text().contains(QString::fromUtf8(reader::ReaderToolbar::kUnsavedNoteMessage)));
                // Which box holds the note depends on the row, so either one still being open will
                // do.
                QVERIFY(selection->textToolbarOpen() || selection->annotationBoxVisible());
            }
        }
        QStringList closed;
        for (const QList<QVariant> &args : std::as_const(said))
            closed.append(args.constFirst().toString());
        // Compares names and order together: two things closing on one press, or the outer one
        // closing first, would change the list.
        QCOMPARE(closed, closes);
        // Everything is closed now: one more Escape closes nothing, and the page stayed.
        if (open == QLatin1String("popup")) {
            // The pop-up closes itself (it holds the keyboard while open); it fades out on the
            // wall clock, so what is checked is that it has started to close.
            QSignalSpy hiding(popup, SIGNAL(aboutToHide()));
            QTest::keyClick(host.window, Qt::Key_Escape);
            QCOMPARE(hiding.size(), 1);
        }
        // Asks the toolbar directly; an empty answer means it found nothing left to close.
        QCOMPARE(toolbar->closeInnermost(), QString());
        QCOMPARE(reader->pageIndex(), page);
        QCOMPARE(view->zoomLabel(), zoom);
        QVERIFY(!selection->annotationBoxVisible());
        QVERIFY(!selection->textToolbarOpen());
        QVERIFY(!view->toolbarOpen());
        if (shown)
            QVERIFY(!shown->isVisible());
        // The keyboard is back on the page: the zoom keys work again. (The pop-up gives it back
        // once it has faded out, on the wall clock.)
        if (open == QLatin1String("popup"))
            return;
        // The zoom has not been touched in any row, so one step up gives 110 percent. Were the
        // focus still in a closed box, the key would not reach the page and the label would stay
        // as it was.
        QTest::keyClick(host.window, Qt::Key_Equal);
        QCOMPARE(view->zoomLabel(), QStringLiteral("% ۱۱۰"));
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestReaderAccess)
#include "tst_reader_access.moc"
