// The reader screen against a real pagora-store: the book's first pages shown in both layouts,
// zoom and paging from keys, buttons and the wheel, selection with the pointer at several zooms,
// and the menus. Keeps pictures in $PAGORA_SHOT_DIR when set.

#include "tst_reader_screen_support.h"

#include "features/reader/view/PaperController.h"
#include "features/reader/annotations/ReaderAnnotationBox.h"
#include "features/reader/annotations/ReaderAnnotations.h"
#include "features/reader/view/ReaderLayout.h"
#include "features/reader/search/ReaderSearch.h"
#include "features/reader/view/ReaderInteraction.h"
#include "features/reader/view/ReaderSelection.h"
#include "features/reader/search/ReaderToolbar.h"
#include "features/reader/view/ReaderView.h"
#include "shell/ToastModel.h"
#include "ui/cpp/Fonts.h"

#include <cmath>


// Runs the reader's QML screen in a real window and checks it against the controller behind it.
// Input goes in as key, mouse and wheel events, by emitting a control's signal, or by calling the
// controller directly; results are read from the controller and from items found by object name.
// Most tests open the same book through one helper, which returns only once its annotations have
// loaded, and then build a host window around the reader. Annotation changes show up locally at
// once while their requests are still running, so tests wait for the pending count to reach zero
// before relying on the service's answer. The QML plugins are linked statically and have to be
// imported here, or their modules could not be found at run time.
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


// The fixture is shared by all tests, while each host window is a local of its test. The window is
// therefore gone before cleanup ends the fixture's test.
class TestReaderScreen : public QObject
{
    Q_OBJECT

    test::ReaderFixture f;

    QJsonObject firstBook() const { return f.library.first(); }

    // Opens the first demo book and waits until its first page is drawn and laid out and its
    // annotations are loaded (the page shows before they arrive; counted earlier, they would be
    // counted among the test's own).
    ReaderController *openReady()
    {
        // Returns null on failure instead of asserting, since a QVERIFY in here could not stop the
        // calling test. Callers must check the pointer before using it.
        ReaderController *reader = test::openReadyBook(f, firstBook());
        if (reader && !f.waitFor([reader] { return reader->annotations()->pendingRequests() == 0; }, 20000))
            return nullptr;
        return reader;
    }

    // Sorts the ids so that selections compare equal whatever order the words were picked in.
    // Expected lists are written in line order, so they rely on ids rising along a line.
    static QList<int> idsOf(const QVariantList &words)
    {
        QList<int> ids;
        for (const QVariant &v : words)
            ids.append(v.toMap().value(QStringLiteral("id")).toInt());
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // Reads the text from the label on screen, not from the controller, so a broken binding is
    // noticed. A missing label gives an empty string and fails the comparison without a crash.
    QString zoomLabelText(ReaderHost &host)
    {
        QQuickItem *label = host.find(QStringLiteral("zoomLabel"));
        return label ? label->property("text").toString() : QString();
    }

    // Does nothing, and costs no waiting time, unless the picture directory is set.
    void shot(ReaderHost &host, const QString &name)
    {
        const QString dir = qEnvironmentVariable("PAGORA_SHOT_DIR");
        if (dir.isEmpty() || !host.window)
            return;
        // Menus and panels slide in on the wall clock: let them arrive before the picture.
        QTest::qWait(600);
        host.window->grabWindow().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

private slots:
    void initTestCase()
    {
        // Fonts come first, before any window exists that would lay out text with them.
        QVERIFY(ui::installFonts());
        QVERIFY2(f.start(), "pagora-store with a signed-in demo user");
    }
    void init() { f.beginTest(); }
    void cleanup() { f.endTest(); }

    void layoutSwitchesAbove650_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        // The two rows sit on either side of the limit: 650 is still narrow, 651 is already wide.
        QTest::newRow("650 narrow") << 650 << false;
        QTest::newRow("651 wide") << 651 << true;
    }
    void layoutSwitchesAbove650()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        ReaderController *reader = openReady();
        QVERIFY(reader);
        ReaderHost host(reader, width, false);
        QVERIFY2(host.page(), qPrintable(host.warnings.join('\n')));
        QCOMPARE(reader->view()->wideLayout(), wide);
        // The side panel belongs to the wide layout, the bottom bar and paging sheet to the narrow
        // one; the two sets must never show together.
        QCOMPARE(host.find(QStringLiteral("sidePanel"))->isVisible(), wide);
        QCOMPARE(host.find(QStringLiteral("bottomBar"))->isVisible(), !wide);
        QCOMPARE(host.find(QStringLiteral("pagingSheet"))->isVisible(), !wide);
        // The page fills the area under the app bar: as wide as the window or as tall as the area.
        const double w = reader->view()->pageDisplayWidth();
        const double h = reader->view()->pageDisplayHeight();
        // A page that keeps its proportions can usually fill only one direction. Either the width
        // equals the window's, such as 651, or the height equals 860 - 56 = 804.
        QVERIFY(qFuzzyCompare(w, double(width)) || qFuzzyCompare(h, 860.0 - 56));
        f.pump(400);
        shot(host, QStringLiteral("reader-%1").arg(width));
    }

    void zoomKeyStepsTo500AndStays()
    {
        ReaderController *reader = openReady();
        QVERIFY(reader);
        ReaderHost host(reader, 651, false);
        QVERIFY(host.page());
        QCOMPARE(zoomLabelText(host), QStringLiteral("% ۱۰۰"));
        // On Windows the zoom keys are sent with Ctrl, elsewhere on their own.
        const Qt::KeyboardModifiers modifier =
#ifdef Q_OS_WIN
            Qt::ControlModifier;
#else
            Qt::NoModifier;
#endif
        QStringList seen;
        // From 100 to 500 in steps of 10 takes 40 presses, so the last 5 press against the upper
        // limit.
        for (int i = 0; i < 45; ++i) {
            QTest::keyClick(host.window, Qt::Key_Equal, modifier);
            seen.append(reader->view()->zoomLabel());
        }
        QStringList expected;
        // The whole sequence is compared, not just its end, so a skipped or doubled step is
        // caught: 40 rising labels from 110 to 500, then 500 five more times.
        for (int z = 110; z <= 500; z += 10)
            expected.append(QStringLiteral("% ") + reader->view()->persianDigits(z));
        while (expected.size() < 45)
            expected.append(QStringLiteral("% ۵۰۰"));
        QCOMPARE(seen, expected);
        QCOMPARE(zoomLabelText(host), QStringLiteral("% ۵۰۰"));
        // The minus key comes back down, and stops at 100.
        for (int i = 0; i < 60; ++i)
            QTest::keyClick(host.window, Qt::Key_Minus, modifier);
        // 40 of the 60 presses are enough to get back to 100; the other 20 must change nothing.
        QCOMPARE(zoomLabelText(host), QStringLiteral("% ۱۰۰"));
    }

    void zoomKeysIgnoredWhileNoteFieldOpen()
    {
        ReaderController *reader = openReady();
        QVERIFY(reader);
        ReaderHost host(reader, 651, false);
        // With the note field open, an equals sign is text for the note and must not zoom the page
        // behind it.
        reader->annotations()->openAnnotationTextBoxToggle();
        QTest::keyClick(host.window, Qt::Key_Equal);
        QCOMPARE(reader->view()->zoomLabel(), QStringLiteral("% ۱۰۰"));
    }

    void pagingKeysLandOnExpectedPages()
    {
        ReaderController *reader = openReady();
        QVERIFY(reader);
        ReaderHost host(reader, 651, false);
        const int last = reader->pagesCount() - 1;
        struct Step { Qt::Key key; int expected; };
        // Right to left: Left reads on, Right goes back.
        const QList<Step> steps{{Qt::Key_Left, 1}, {Qt::Key_Left, 2}, {Qt::Key_Right, 1}, {Qt::Key_End, last},
                                {Qt::Key_Left, last}, {Qt::Key_PageUp, last - 1}, {Qt::Key_Home, 0},
                                {Qt::Key_Right, 0}, {Qt::Key_Space, 1}, {Qt::Key_PageDown, 2}};
        // Each step starts from the page the previous one reached: 0, 1, 2, 1, last, last, last -
        // 1, 0, 0, 1, 2. Left on the last page and Right on the first must stay put. The toolbar's
        // page is checked every time because it is held separately and could lag behind.
        for (const Step &step : steps) {
            QTest::keyClick(host.window, step.key);
            QCOMPARE(reader->pageIndex(), step.expected);
            QCOMPARE(reader->view()->toolbarPage(), step.expected);
        }
        QQuickItem *number = host.find(QStringLiteral("pageNumber"));
        QVERIFY(number);
        // Page indexes start at 0 and shown numbers at 1, so index 2 appears as 3 in Persian
        // digits.
        QCOMPARE(number->property("text").toString(), reader->view()->persianDigits(3));
    }

    void wheelStopsAtFirstAndLastPage()
    {
        ReaderController *reader = openReady();
        QVERIFY(reader);
        ReaderHost host(reader, 651, false);
        QQuickItem *gallery = host.find(QStringLiteral("pagePointer"));
        QVERIFY(gallery);
        // Wheel events need scene coordinates. The centre of the pointer area is used so that no
        // bar or panel takes the event.
        const QPoint at = gallery->mapToScene(QPointF(gallery->width() / 2, gallery->height() / 2)).toPoint();
        // Builds a wheel event with an angle but no pixel distance, as a notched mouse wheel does.
        // sendEvent delivers it before returning, so the page index can be read straight
        // afterwards.
        auto wheel = [&](int angle) {
            QWheelEvent event(at, host.window->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(host.window, &event);
        };
        wheel(120); // away from the reader: back, but there is no page before the first
        QCOMPARE(reader->pageIndex(), 0);
        wheel(-120);
        QCOMPARE(reader->pageIndex(), 1);
        reader->view()->setPage(reader->pagesCount() - 1);
        wheel(-120);
        QCOMPARE(reader->pageIndex(), reader->pagesCount() - 1);
        wheel(120);
        QCOMPARE(reader->pageIndex(), reader->pagesCount() - 2);
    }


    void dragSelectsTheWordsUnderThePointer_data()
    {
        // The zoom column is a factor, with 1.0 as the fitted page. The panned rows shift the page
        // both ways, so an error in turning window points into page points shows even if it
        // cancels out at the centre.
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPointF>("pan");
        QTest::newRow("fitted") << 1.0 << QPointF();
        QTest::newRow("2.5") << 2.5 << QPointF();
        QTest::newRow("5") << 5.0 << QPointF();
        QTest::newRow("2.5 panned") << 2.5 << QPointF(-120, 90);
        QTest::newRow("5 panned") << 5.0 << QPointF(300, -200);
    }
    void dragSelectsTheWordsUnderThePointer()
    {
        QFETCH(double, zoom);
        QFETCH(QPointF, pan);
        ReaderController *reader = openReady();
        QVERIFY(reader);
        ReaderHost host(reader, 651, false);
        QVERIFY(host.page());
        reader->view()->zoomByPercent(zoom);
        reader->view()->panBy(pan.x(), pan.y());
        // Selecting as a long press does, without saving: the words stay a plain selection.
        auto *selection = reader->selection();
        selection->setSelectionType(QStringLiteral("highlight"));
        selection->interaction()->takeTool();
        // Looked up after zooming and panning, since both move the words in the window and can
        // push them out of view.
        const QList<QVariantMap> words = threeWordsNearMiddle(reader, host);
        QVERIFY2(words.size() == 3, "three words on one line in view");
        // The pointer is pressed on the first word and released on the third; the middle one has
        // to be selected because it lies between them.
        drag(host, windowPointOfWord(reader, host, words.at(0)), windowPointOfWord(reader, host, words.at(2)));
        PaperController *paper = reader->getPaperController(reader->pageIndex());
        const QList<int> expected{words.at(0).value("id").toInt(), words.at(1).value("id").toInt(), words.at(2).value("id").toInt()};
        QCOMPARE(idsOf(paper->selectedWords()), expected);
        QVERIFY(selection->annotationBoxVisible());
        QVERIFY(host.find(QStringLiteral("annotationBox"))->isVisible());
    }

    void longPressSelectsThePressedWord()
    {
        ReaderController *reader = openReady();
        QVERIFY(reader);
        ReaderHost host(reader, 651, false);
        // No tool is chosen in this test, so holding the button is the only thing that can start a
        // selection.
        const QList<QVariantMap> words = threeWordsNearMiddle(reader, host);
        QVERIFY(words.size() == 3);
        const QPoint at = windowPointOfWord(reader, host, words.at(1));
        QTest::mousePress(host.window, Qt::LeftButton, Qt::NoModifier, at);
        // 150 ms is long enough to count as a long press and the 100 ms further down is not, so
        // the limit being tested lies between them.
        f.pump(150);
        // Checked while the button is still down: page gestures must be off during the selection,
        // or moving the pointer would drag the page.
        QVERIFY(reader->selection()->disableGestures());
        QTest::mouseRelease(host.window, Qt::LeftButton, Qt::NoModifier, at);
        PaperController *paper = reader->getPaperController(reader->pageIndex());
        QCOMPARE(idsOf(paper->selectedWords()), QList<int>{words.at(1).value("id").toInt()});
        QVERIFY(reader->selection()->annotationBoxVisible());
        // A short press does not select.
        reader->selection()->clearAndCloseAnnotation(true);
        // The first selection has been cleared by now, so the empty result below can only mean
        // that this press selected nothing.
        QTest::mousePress(host.window, Qt::LeftButton, Qt::NoModifier, at);
        f.pump(100);
        QTest::mouseRelease(host.window, Qt::LeftButton, Qt::NoModifier, at);
        QVERIFY(paper->selectedWords().isEmpty());
    }

    void highlightToolSavesClickOpensHighlightRemoves()
    {
        ReaderController *reader = openReady();
        QVERIFY(reader);
        ReaderHost host(reader, 651, false);
        PaperController *paper = reader->getPaperController(reader->pageIndex());
        // The book may already have annotations, so the test compares against this count instead
        // of assuming zero.
        const int before = paper->pageAnnotations().size();
        // The second argument tells the toolbar whether the wide layout is in use; the window here
        // is 651 wide.
        reader->view()->toolbar()->toolButtonPressed(QStringLiteral("highlight"), true);
        QVERIFY(reader->selection()->checkSelected(QStringLiteral("highlight")));
        const QList<QVariantMap> words = threeWordsNearMiddle(reader, host);
        QVERIFY(words.size() == 3);
        drag(host, windowPointOfWord(reader, host, words.at(0)), windowPointOfWord(reader, host, words.at(2)));
        // Saved at once and drawn.
        QCOMPARE(paper->pageAnnotations().size(), before + 1);
        // With a tool active the drag saves directly, so the box offering choices for a plain
        // selection must stay closed.
        QVERIFY(!reader->selection()->annotationBoxVisible());
        QVERIFY(host.find(QStringLiteral("annotationLine")));
        // Lets the save finish first, so the click and the removal below act on a settled
        // annotation.
        QVERIFY(f.waitFor([reader] { return reader->annotations()->pendingRequests() == 0; }));
        // A click on it opens the box.
        const QPoint middle = windowPointOfWord(reader, host, words.at(1));
        QTest::mouseClick(host.window, Qt::LeftButton, Qt::NoModifier, middle);
        QVERIFY(reader->selection()->annotationBoxVisible());
        QVERIFY(host.find(QStringLiteral("annotationBox"))->isVisible());
        QVERIFY(!reader->annotations()->annotationBoxData().value(QStringLiteral("token")).toString().isEmpty());
        // "highlight" in the box removes it and leaves its words selected.
        QQuickItem *button = host.find(QStringLiteral("boxHighlight"));
        QVERIFY(button);
        // Emits the button's signal directly, so the result does not depend on where the box was
        // placed.
        QMetaObject::invokeMethod(button, "clicked");
        QCOMPARE(paper->pageAnnotations().size(), before);
        const QList<int> expected{words.at(0).value("id").toInt(), words.at(1).value("id").toInt(), words.at(2).value("id").toInt()};
        QCOMPARE(idsOf(paper->selectedWords()), expected);
        QVERIFY(reader->selection()->annotationBoxVisible());
        // The removal shows at once but its request is still running; waiting keeps it from
        // reaching into the next test.
        QVERIFY(f.waitFor([reader] { return reader->annotations()->pendingRequests() == 0; }));
    }

    void sameMenuButtonTwiceOpensAndCloses()
    {
        ReaderController *reader = openReady();
        QVERIFY(reader);
        ReaderHost host(reader, 651, false);
        QQuickItem *search = host.find(QStringLiteral("tool_search"));
        QVERIFY(search);
        QMetaObject::invokeMethod(search, "clicked");
        QCOMPARE(reader->view()->selectedToolbar(), QStringLiteral("search"));
        QVERIFY(reader->view()->toolbarOpen());
        QCOMPARE(reader->view()->menuTabIndex(), 3);
        QQuickItem *panel = host.find(QStringLiteral("sidePanel"));
        // The search starts at the side panel, so a search tab elsewhere in the window cannot
        // satisfy the check.
        QVERIFY(panel && ReaderHost::findIn(panel, QStringLiteral("SearchTab"))->isVisible());
        QMetaObject::invokeMethod(search, "clicked");
        // Pressing the open tool's button again clears the selection completely. On the sheet
        // below, closing "menu" returns to "paging" instead.
        QVERIFY(reader->view()->selectedToolbar().isEmpty());
        QVERIFY(!reader->view()->toolbarOpen());
        // The narrow layout's menu button on the paging sheet, the same way.
        reader->view()->toolbar()->showToolbar(QStringLiteral("menu"));
        // Called on the toolbar directly, because this window is wide and does not show the narrow
        // layout's button.
        QCOMPARE(reader->view()->selectedToolbar(), QStringLiteral("menu"));
        reader->view()->toolbar()->showToolbar(QStringLiteral("menu"));
        QCOMPARE(reader->view()->selectedToolbar(), QStringLiteral("paging"));
        QVERIFY(!reader->view()->toolbarOpen());
    }

    void contentsEntryShowsNextNumberAndJumps()
    {
        ReaderController *reader = openReady();
        QVERIFY(reader);
        ReaderHost host(reader, 651, false);
        const QVariantList toc = reader->opening()->toc();
        QVERIFY(!toc.isEmpty());
        // Stays -1 if no entry matches. If several entries point to the page, the last one is
        // used.
        int row = -1;
        for (int i = 0; i < toc.size(); ++i) {
            if (toc.at(i).toMap().value(QStringLiteral("page")).toString() == QLatin1String("11"))
                row = i;
        }
        QVERIFY2(row >= 0, "the demo book has a contents entry on page index 11");
        reader->view()->setSelectedToolbar(QStringLiteral("menu"));
        reader->view()->setToolbarOpen(true);
        QQuickItem *entry = nullptr;
        // Entries may be created only some time after the menu opens, so the lookup repeats until
        // one appears and leaves it in the outer pointer.
        QVERIFY(f.waitFor([&] { return (entry = host.find(QStringLiteral("tocEntry") + QString::number(row))) != nullptr; }));
        // The contents store a page index counted from 0 while readers see numbers counted from 1:
        // index 11 must be shown as 12.
        QCOMPARE(entry->property("leadingText").toString(), QStringLiteral("۱۲"));
        QMetaObject::invokeMethod(entry, "clicked");
        // Leaves time for the jump before the page is read.
        f.pump(250);
        QCOMPARE(reader->pageIndex(), 11);
        QCOMPARE(reader->view()->toolbarPage(), 11);
    }

    void previewToolsButPagingShowTheRedMessage()
    {
        // Built by hand because the helper offers no way to pass the preview flag. The route
        // arguments must be set before runInit, which is where the controller starts up.
        auto *reader = new ReaderController();
        reader->setRouteArguments({{QStringLiteral("isPreview"), true}, {QStringLiteral("book"), firstBook().toVariantMap()}});
        shell::ServiceRegistry::instance()->put(reader);
        reader->runInit();
        reader->runReady();
        QVERIFY(f.waitFor([reader] { return reader->opening()->state() == QLatin1String("success"); }));
        ReaderHost host(reader, 651, false);
        auto *toasts = shell::ToastModel::instance();
        for (const QString &tool : {QStringLiteral("text"), QStringLiteral("search"), QStringLiteral("highlight"),
                                    QStringLiteral("zoom"), QStringLiteral("menu"), QStringLiteral("bookmark"),
                                    QStringLiteral("annotations"), QStringLiteral("underline")}) {
            // The previous tool's message must be gone first, or it would make the next visibility
            // check pass by itself.
            QVERIFY(f.waitFor([toasts] { return !toasts->isVisible(); }));
            const QString before = reader->view()->selectedToolbar();
            reader->view()->toolbar()->toolButtonPressed(tool, true);
            QVERIFY2(toasts->isVisible(), qPrintable(tool));
            QVERIFY(toasts->text().startsWith(QString::fromUtf8(reader::ReaderToolbar::kPreviewMessage)));
            QCOMPARE(toasts->backgroundColor(), QColor(0xF4, 0x43, 0x36));
            // A refused tool must leave the selected one as it was, not merely show the message.
            QCOMPARE(reader->view()->selectedToolbar(), before);
        }
        QVERIFY(f.waitFor([toasts] { return !toasts->isVisible(); }));
        // Cleared so that "paging" below can only come from the press itself.
        reader->view()->setSelectedToolbar(QString());
        reader->view()->toolbar()->toolButtonPressed(QStringLiteral("paging"), true);
        QVERIFY(!toasts->isVisible());
        QCOMPARE(reader->view()->selectedToolbar(), QStringLiteral("paging"));
    }


    // Pictures of a text page with a highlight, an underline, a free note and the annotation box
    // open, then the search menu with results; both themes, both layouts.
    void screenPictures_data()
    {
        // Both sides of the layout limit in both themes, plus one row for doubled pixel density.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::newRow("light 650") << 650 << false;
        QTest::newRow("light 651") << 651 << false;
        QTest::newRow("dark 650") << 650 << true;
        QTest::newRow("dark 651") << 651 << true;
        // Run on its own with QT_SCALE_FACTOR=2 (see tests/CMakeLists.txt).
        QTest::newRow("dpr2") << 651 << false;
    }
    void screenPictures()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        const bool dpr2 = QLatin1String(QTest::currentDataTag()) == QLatin1String("dpr2");
        // The scale factor is read when the application starts and cannot be changed from here, so
        // in an ordinary run this row is skipped.
        if (dpr2 && qEnvironmentVariable("QT_SCALE_FACTOR") != QLatin1String("2"))
            QSKIP("the device-pixel-ratio row runs with QT_SCALE_FACTOR=2");
        ReaderController *reader = openReady();
        QVERIFY(reader);
        ReaderHost host(reader, width, dark);
        QVERIFY(host.page());
        const QString tag = dpr2 ? QStringLiteral("dpr2") : QStringLiteral("%1-%2").arg(dark ? "dark" : "light").arg(width);
        if (dpr2) {
            // Every pixel of the screen is drawn: the window grabs at twice its size and the page
            // image is decoded for the screen's pixels, not the layout's.
            QCOMPARE(host.window->devicePixelRatio(), 2.0);
            // Window sizes are in layout units and the grabbed picture is in device pixels: a
            // window 651 wide gives a picture 1302 wide.
            QCOMPARE(host.window->grabWindow().width(), host.window->width() * 2);
            QQuickItem *image = host.find(QStringLiteral("pageImage%1").arg(reader->pageIndex()));
            QVERIFY(image);
            // The image gets its width only once it is laid out, and the expected size is computed
            // from it. At a width of 300 the decoded size must be 300 * 2 * 2 = 1200.
            QTRY_VERIFY(image->width() > 0);
            QCOMPARE(image->property("sourceSize").toSize().width(), int(std::ceil(image->width() * 2 * 2)));
        }
        f.pump(300);
        const QList<QVariantMap> words = threeWordsNearMiddle(reader, host);
        QVERIFY(words.size() == 3);
        // A highlight over three words, an underline over the three after them.
        reader->view()->toolbar()->toolButtonPressed(QStringLiteral("highlight"), width > 650);
        drag(host, windowPointOfWord(reader, host, words.at(0)), windowPointOfWord(reader, host, words.at(2)));
        reader->view()->toolbar()->toolButtonPressed(QStringLiteral("underline"), width > 650);
        const QVariantList all = reader->layout()->wordsByPage(reader->pageIndex());
        QVariantMap after1, after3;
        for (const QVariant &v : all) {
            const int id = v.toMap().value("id").toInt();
            // Picks the ends of the underline by id, leaving one id free after the highlight. If
            // the highlight ends at id 40, the underline runs from 42 to 44 and the two marks stay
            // apart in the picture.
            if (id == words.at(2).value("id").toInt() + 2)
                after1 = v.toMap();
            if (id == words.at(2).value("id").toInt() + 4)
                after3 = v.toMap();
        }
        // Near the end of a page those words may not exist. The underline is then left out and the
        // test goes on without it.
        if (!after1.isEmpty() && !after3.isEmpty())
            drag(host, windowPointOfWord(reader, host, after1), windowPointOfWord(reader, host, after3));
        QVERIFY(f.waitFor([reader] { return reader->annotations()->pendingRequests() == 0; }));
        // A free note.
        reader->selection()->clearAndCloseAnnotation(true);
        // Opened with nothing selected, so the note belongs to the page and not to any words.
        reader->selection()->box()->anonntationBoxOpening(QPointF(0, 0));
        reader->selection()->box()->confirmNote(QStringLiteral("یادداشتی برای این صفحه"));
        reader->selection()->showTextToolbar(false);
        QVERIFY(f.waitFor([reader] { return reader->annotations()->pendingRequests() == 0; }));
        // The highlight clicked: the annotation box.
        QTest::mouseClick(host.window, Qt::LeftButton, Qt::NoModifier, windowPointOfWord(reader, host, words.at(1)));
        // Checked before the picture is taken, so a click that missed the highlight fails here and
        // does not go unnoticed in an image.
        QVERIFY(reader->selection()->annotationBoxVisible());
        f.pump(400);
        shot(host, QStringLiteral("reader-annotations-") + tag);

        // The search menu with its results.
        reader->selection()->clearAndCloseAnnotation(true);
        reader->setSearchText(QStringLiteral("تابع"));
        // Results come from the service, hence the longer limit of 20 seconds.
        QVERIFY(f.waitFor([reader] { return !reader->search()->searchResults().isEmpty(); }, 20000));
        // The wide rows picture the search results in the side panel; the narrow rows picture the
        // annotation list instead.
        if (width > 650) {
            reader->view()->toolbar()->toolButtonPressed(QStringLiteral("search"), true);
            QQuickItem *panel = host.find(QStringLiteral("sidePanel"));
            QVERIFY(ReaderHost::findIn(panel, QStringLiteral("searchEntry0")));
        } else {
            reader->view()->toolbar()->showToolbar(QStringLiteral("annotations"));
            QVERIFY(host.find(QStringLiteral("annotationEntry0")));
            // The annotations can be written out from here.
            QVERIFY(host.find(QStringLiteral("annotationsExport_markdown")));
            QVERIFY(host.find(QStringLiteral("annotationsExport_json")));
        }
        f.pump(400);
        shot(host, QStringLiteral("reader-menu-") + tag);
    }

    void pagingButtonsAndSlider()
    {
        ReaderController *reader = openReady();
        QVERIFY(reader);
        ReaderHost host(reader, 651, false);
        QQuickItem *next = host.find(QStringLiteral("pagingNext"));
        QQuickItem *prev = host.find(QStringLiteral("pagingPrev"));
        QVERIFY(next && prev);
        // Going back from the first page must change nothing.
        QMetaObject::invokeMethod(prev, "clicked");
        QCOMPARE(reader->pageIndex(), 0);
        QMetaObject::invokeMethod(next, "clicked");
        QCOMPARE(reader->pageIndex(), 1);
        // Dragging the slider moves only the number until it is let go.
        QQuickItem *slider = host.find(QStringLiteral("pageSlider"));
        QVERIFY(slider);
        // Setting the value in code does not count as a user's drag, so the slider's "moved"
        // signal is emitted separately to imitate one.
        slider->setProperty("value", 5);
        QMetaObject::invokeMethod(slider, "moved");
        QCOMPARE(reader->view()->toolbarPage(), 5);
        // The number already says 5 while the page is still 1, so a drag does not load every page
        // it passes.
        QCOMPARE(reader->pageIndex(), 1);
        // Stands in for letting go of the slider: the page catches up with the number shown.
        reader->view()->setPage(reader->view()->toolbarPage());
        QCOMPARE(reader->pageIndex(), 5);
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestReaderScreen)
#include "tst_reader_screen.moc"
