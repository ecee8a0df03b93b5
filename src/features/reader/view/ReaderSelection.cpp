/*
 * Turns pointer input on the page gallery into word selections, clicks on saved annotations, pans
 * and hover. pointerPressed, pointerMoved and pointerReleased classify the gesture and pass it to
 * the onMove, onLongPress and onPan operations, which ask ReaderInteraction what the page accepts
 * at that moment. During a selection the start and end words span a range of word ids, mirrored
 * into the layout's selected flags and the PaperController. On release highlitWord turns that
 * range into annotation data and, by the selection colour, opens it unsaved in the box or saves it
 * at once.
 */
#include "features/reader/view/ReaderSelection.h"

#include "features/reader/view/PageHitTest.h"
#include "features/reader/view/PaperController.h"
#include "features/reader/annotations/ReaderAnnotations.h"
#include "features/reader/ReaderController.h"
#include "features/reader/view/ReaderLayout.h"
#include "features/reader/view/ReaderView.h"

#include "features/reader/annotations/ReaderAnnotationBox.h"
#include "features/reader/view/ReaderInteraction.h"
#include "shell/Timers.h"

#include <QDebug>
#include <QLineF>

namespace pagora::reader {

namespace {
const QString kHighlight = QStringLiteral("highlight");
const QString kId = QStringLiteral("id");
} // namespace

ReaderSelection::ReaderSelection(ReaderController *reader)
    : QObject(reader), m_reader(reader), m_box(new ReaderAnnotationBox(reader, this)),
      m_interaction(new ReaderInteraction(reader, this))
{
    connect(m_interaction, &ReaderInteraction::stateChanged, this, &ReaderSelection::stateChanged);
    // Which box is open decides what the box's buttons do.
    connect(m_interaction, &ReaderInteraction::stateChanged, m_box, &ReaderAnnotationBox::changed);
    // A box's field holds its annotation's note: left, the box is empty for the next one.
    connect(m_interaction, &ReaderInteraction::annotationBoxLeft, this, [this] {
        m_reader->annotations()->updateAnnotationText(QString());
        emit m_box->annotationFieldText(QString());
    });
    connect(m_interaction, &ReaderInteraction::noteBoxLeft, this, [this] {
        m_reader->annotations()->updateAnnotationJustText(QString());
        emit m_box->noteFieldText(QString());
    });
}

// The flags behind these signals are read from the interaction on demand and not cached here, so a
// state change announces all three groups, even where a flag kept its value.
void ReaderSelection::stateChanged()
{
    emit modeChanged();
    emit annotationBoxChanged();
    emit textToolbarChanged();
}

bool ReaderSelection::disableGestures() const
{
    return m_interaction->gesturesOff();
}

bool ReaderSelection::canPan() const
{
    return m_interaction->dragSelects();
}

bool ReaderSelection::isSelecting() const
{
    return m_interaction->selecting();
}

bool ReaderSelection::annotationBoxVisible() const
{
    return m_interaction->annotationBoxOpen();
}

bool ReaderSelection::textToolbarOpen() const
{
    return m_interaction->noteBoxOpen();
}

bool ReaderSelection::textToolbarEditing() const
{
    return m_interaction->noteBoxEditing();
}

void ReaderSelection::setSelectionColor(quint32 color)
{
    // An equal value returns without a signal, so bindings are not re-evaluated for nothing; the
    // type and anchor setters do the same.
    if (m_selectionColor == color)
        return;
    m_selectionColor = color;
    emit selectionChanged();
}

void ReaderSelection::setSelectionType(const QString &type)
{
    if (m_selectionType == type)
        return;
    m_selectionType = type;
    emit selectionChanged();
}

void ReaderSelection::setAnnotationBoxAnchor(const QPointF &anchor)
{
    if (m_annotationBoxAnchor == anchor)
        return;
    m_annotationBoxAnchor = anchor;
    emit annotationBoxChanged();
}

// --- Raw pointer ---

void ReaderSelection::cancelLongPress()
{
    // An id of 0 means that no timer is running, so calling this twice or before any press does
    // nothing.
    if (m_longPressTimer)
        shell::Timers::instance()->cancel(m_longPressTimer);
    m_longPressTimer = 0;
}

void ReaderSelection::pointerPressed(const QPointF &position)
{
    // A timer left over from an earlier press would otherwise fire into this one.
    cancelLongPress();
    m_pressed = true;
    m_moved = false;
    m_longPressed = false;
    m_pressPosition = position;
    m_lastPosition = position;
    // With a tool in hand a press on a saved annotation may be a click on it: the selection
    // starts only once the pointer moves.
    m_pendingAnnotation = m_interaction->pageState() == ReaderInteraction::State::ToolMode ? annotationAt(position)
                                                                                         : QVariantMap();
    // Neither onMoveStart nor the long press timer runs for a pending annotation; pointerMoved
    // makes up for onMoveStart once the pointer has really moved.
    if (!m_pendingAnnotation.isEmpty())
        return;
    onMoveStart(position);
    // Asked after onMoveStart, which may have begun a selection. With gestures off there is no
    // long press to wait for.
    if (!disableGestures()) {
        m_longPressTimer = shell::Timers::instance()->singleShot(kLongPressMs, this, [this] {
            m_longPressTimer = 0;
            if (m_pressed && !m_moved) {
                m_longPressed = true;
                // The press position is used, not the latest one, so a pointer that drifted a
                // little still starts on the word first pressed.
                onLongPressStart(m_pressPosition);
            }
        });
    }
}

QString ReaderSelection::pointerMoved(const QPointF &position)
{
    if (!m_pressed) {
        onMouseHover(position);
        return QStringLiteral("none");
    }
    const QPointF delta = position - m_lastPosition;
    m_lastPosition = position;
    // Movement beyond 25 ends the wait for a long press: a drift of 20 may still become one, a
    // drift of 26 may not. m_moved stays set until the next press, so going out and coming back
    // does not count as a tap.
    if (!m_moved && QLineF(position, m_pressPosition).length() > kLongPressSlop) {
        m_moved = true;
        cancelLongPress();
    }
    if (!m_pendingAnnotation.isEmpty()) {
        // Below 4 the press is still a click on the annotation. From 4 on it becomes a selection,
        // started at the press position so that the stretch already covered is not lost.
        if (QLineF(position, m_pressPosition).length() < 4)
            return QStringLiteral("none");
        m_pendingAnnotation.clear();
        onMoveStart(m_pressPosition);
    }
    if (m_longPressed) {
        onLongPressMove(position);
        return QStringLiteral("select");
    }
    if (disableGestures()) {
        onMoveUpdate(position, delta);
        return QStringLiteral("select");
    }
    // Above the fitted zoom the page itself is panned. At the fitted zoom the move is left to the
    // gallery, and the answer changes from "none" to "swipe" once m_moved is set.
    if (m_reader->view()->zoomScale() > ReaderView::kFittedZoom) {
        onMoveUpdate(position, delta);
        return QStringLiteral("pan");
    }
    return m_moved ? QStringLiteral("swipe") : QStringLiteral("none");
}

void ReaderSelection::pointerReleased(const QPointF &position)
{
    cancelLongPress();
    m_pressed = false;
    // A pending annotation that lasted until the release means no move event came 4 or further
    // from the press. It is a click, and no selection was begun that would need ending.
    if (!m_pendingAnnotation.isEmpty()) {
        const QVariantMap hit = m_pendingAnnotation;
        m_pendingAnnotation.clear();
        openAnnotation(hit);
        return;
    }
    if (m_longPressed) {
        m_longPressed = false;
        onLongPressEnd();
        return;
    }
    // Read before onMoveEnd, which can end the selection and so change the answer; a release that
    // finishes a selection must not count as a tap as well.
    const bool wasPlain = !disableGestures();
    onMoveEnd();
    if (wasPlain && !m_moved) {
        const QVariantMap hit = annotationAt(position);
        if (!hit.isEmpty())
            openAnnotation(hit);
        else if (annotationBoxVisible())
            clearAndCloseAnnotation(true);
    }
}

QPointF ReaderSelection::layoutPointOf(const QPointF &pagePoint) const
{
    return PageHitTest::layoutPointOf(m_reader, pagePoint);
}

QVariantMap ReaderSelection::annotationAt(const QPointF &position) const
{
    return PageHitTest::annotationAt(m_reader, position);
}

void ReaderSelection::openAnnotation(const QVariantMap &hit)
{
    const QVariantMap record = hit.value(QStringLiteral("record")).toMap();
    if (hit.value(QStringLiteral("free")).toBool())
        m_box->selectClickedAnnotationText(record);
    else
        m_box->selectClickedAnnotation(record);
}

// --- Pointer routing ---

void ReaderSelection::onMoveStart(const QPointF &position)
{
    if (m_interaction->pageState() == ReaderInteraction::State::ToolMode) {
        // With a tool in hand a press starts a new selection.
        resetPoints();
        // canPan and disableGestures below read the interaction's state afresh, so this call has
        // to come before them.
        m_interaction->beginSelection();
    }
    // With gestures on, a press only notes its point; the later events decide whether it is a tap,
    // a long press or a pan.
    if (!disableGestures()) {
        m_isTouching = true;
        m_tapPoint = position;
        return;
    }
    if (canPan())
        onPan(position);
    else
        onTap(position);
}

void ReaderSelection::onMoveUpdate(const QPointF &position, const QPointF &delta)
{
    ReaderView *view = m_reader->view();
    // Panning goes by the delta, selecting by the absolute position. The gestures check lets a
    // selection drag on a zoomed page select words instead of moving the page.
    if (view->zoomScale() > ReaderView::kFittedZoom && !disableGestures()) {
        m_isTouching = true;
        view->panBy(delta.x(), delta.y());
        return;
    }
    if (canPan())
        onPan(position);
    else if (disableGestures())
        onTap(position);
}

void ReaderSelection::onMoveEnd()
{
    // onPanEnd goes first because highlitWord needs a running selection. The check after it ends a
    // selection that was neither ended nor handed on there.
    if (canPan())
        onPanEnd();
    if (isSelecting())
        m_interaction->endSelection();
    m_isTouching = false;
    emit modeChanged();
}

void ReaderSelection::onLongPressStart(const QPointF &position)
{
    setSelectionType(kHighlight);
    // Clearing m_hasStartPoint makes the next onPan set a new start word. When onMoveStart below
    // leads to onPan, a long press without any movement already selects the word under it.
    resetPoints();
    if (!m_interaction->beginSelection())
        return;
    onMoveStart(position);
}

void ReaderSelection::onLongPressMove(const QPointF &position)
{
    onPan(position);
}

void ReaderSelection::onLongPressEnd()
{
    // The selection goes to the box (or, with nothing under it, the page is read again).
    onPanEnd();
    // Cleared only after onPanEnd, so the selection is handed on while the type set in
    // onLongPressStart still stands.
    setSelectionType(QString());
    m_reader->view()->setSelectedToolbar(QString());
}

void ReaderSelection::onMouseHover(const QPointF &position)
{
    if (!disableGestures())
        return;
    const QPointF point = getEventPosition(position);
    // Hover events can repeat the same point, notably while both axes are held off the page, and
    // these are not announced again.
    if (point != m_lastPagePoint) {
        m_lastPagePoint = point;
        emit selectionChanged();
    }
}

// --- Page coordinates ---

QPointF ReaderSelection::getEventPosition(const QPointF &position) const
{
    const ReaderView *view = m_reader->view();
    QPointF p = view->mapToPageArea(position);
    // Each axis is held on its own. With a page 600 wide starting at x 100, a point at x 750 lies
    // past the right edge at 700 and keeps the last x, while a y inside the page is still taken.
    if (p.y() < view->pageTop() || p.y() > view->pageTop() + view->pageDisplayHeight())
        p.setY(m_lastPagePoint.y());
    if (p.x() < view->pageLeft() || p.x() > view->pageLeft() + view->pageDisplayWidth())
        p.setX(m_lastPagePoint.x());
    return p;
}

QPointF ReaderSelection::pagePointOf(const QPointF &position) const
{
    const ReaderView *view = m_reader->view();
    const QPointF p = getEventPosition(position);
    // Moves the origin to the page's top left corner: with pageLeft at 100, an x of 250 becomes
    // 150.
    return {p.x() - view->pageLeft(), p.y() - view->pageTop()};
}

QVariantMap ReaderSelection::wordAt(const QPointF &pagePoint, QVariantMap *line) const
{
    return PageHitTest::wordAt(m_reader, pagePoint, line);
}

// --- Selection ---

void ReaderSelection::onPan(const QPointF &position)
{
    if (!isSelecting())
        return;
    const QPointF point = pagePointOf(position);
    // The first point of a drag sets both anchors to the same word, so one word is selected before
    // the end moves. If there is no word under it the anchors stay empty, and only the line, if
    // any, is remembered.
    if (!m_hasStartPoint) {
        m_tapPoint = position;
        m_hasStartPoint = true;
        m_selectionStartPoint = point;
        QVariantMap line;
        const QVariantMap word = wordAt(point, &line);
        m_startWord = word;
        m_endWord = word;
        m_startLine = line;
        if (!line.isEmpty())
            m_line = line;
        if (!word.isEmpty())
            selectWordConditionByLinesAndCols();
    } else {
        m_selectionEndPoint = point;
        QVariantMap line;
        const QVariantMap word = wordAt(point, &line);
        // A gap between words keeps the last end word, and moving within one word changes nothing,
        // so the layout is walked only when the end word is a new one.
        if (!word.isEmpty() && word.value(kId) != m_endWord.value(kId)) {
            m_endWord = word;
            m_endLine = line;
            if (!line.isEmpty())
                m_line = line;
            selectWordConditionByLinesAndCols();
        }
    }
    // pagePointOf took the page offset off; it is added back because getEventPosition falls back
    // on this point in page-area coordinates.
    m_lastPagePoint = QPointF(point.x() + m_reader->view()->pageLeft(), point.y() + m_reader->view()->pageTop());
    emit selectionChanged();
}

void ReaderSelection::selectWordConditionByLinesAndCols()
{
    const auto lineWords = [](const QVariantMap &line) { return line.value(QStringLiteral("words")).toList(); };
    // A drag that began beside the words takes its start from the line last hit. Pressing in the
    // margin and then reaching word 14 of a line with ids 10 to 17 selects 10 to 14.
    if (m_startWord.isEmpty() && !m_line.isEmpty() && !lineWords(m_line).isEmpty())
        m_startWord = lineWords(m_line).constFirst().toMap();
    if (m_endWord.isEmpty() && !m_line.isEmpty() && !lineWords(m_line).isEmpty())
        m_endWord = lineWords(m_line).constLast().toMap();
    if (m_startWord.isEmpty() || m_endWord.isEmpty())
        return;
    const int page = m_reader->pageIndex();
    core::PageLayout *layout = m_reader->layout()->mutableLayoutOf(page);
    PaperController *paper = m_reader->getPaperController(page);
    if (!layout || !paper)
        return;
    const int first = m_startWord.value(kId).toInt();
    const int last = m_endWord.value(kId).toInt();
    for (core::LayoutWord &w : layout->words) {
        // Both ends are included: anchors 12 and 15 select 12, 13, 14 and 15. When the end goes
        // back to 13, words 14 and 15 are taken out. Only words whose flag changes are passed to
        // the PaperController, which keeps its list in step with the flags.
        const bool inside = first <= w.id && w.id <= last;
        if (inside && !w.selected) {
            w.selected = true;
            paper->addWordModel(w.toVariantMap());
        } else if (!inside && w.selected) {
            w.selected = false;
            paper->removeWordModel(w.toVariantMap());
        }
    }
}

void ReaderSelection::onPanEnd()
{
    if (!isSelecting()) {
        // Everything of a selection is forgotten; an open box goes with its data.
        resetPoints();
        setAnnotationBoxAnchor({});
        if (annotationBoxVisible())
            m_interaction->closeBox();
        return;
    }
    highlitWord();
}

void ReaderSelection::highlitWord()
{
    if (!isSelecting())
        return;
    ReaderAnnotations *annotations = m_reader->annotations();
    // Held by value before the state changes, so ending the selection below does not take the data
    // away.
    const QVariantMap data = annotations->selectionData(m_startWord, m_endWord);
    if (data.isEmpty()) {
        m_interaction->endSelection();
        return;
    }
    // The box is anchored where the drag last was on the page, and this is set before the box
    // opens so that it has its place from the start.
    setAnnotationBoxAnchor(m_lastPagePoint);
    if (m_selectionColor == selectionHighlightColor) {
        // A plain selection opens the box on it, unsaved.
        annotations->setDataIsNew(true);
        m_interaction->openFreshBox(data);
        return;
    }
    // A highlight colour is chosen (a tool in hand): saved at once, and the tool stays in hand.
    m_interaction->endSelection();
    annotations->addAnnotationOf(data);
}

void ReaderSelection::onTap(const QPointF &position)
{
    // With gestures on, a tap only takes the focus from the notes and puts the toolbar away; an
    // open annotation box is left to pointerReleased.
    if (!disableGestures()) {
        emit unfocusNotes();
        m_reader->view()->setToolbarOpen(false);
        m_reader->view()->setSelectedToolbar(QString());
        return;
    }
    m_isTouching = true;
    m_tapPoint = position;
    emit unfocusNotes();
    if (annotationBoxVisible())
        clearAndCloseAnnotation(true);
}

// Clears the marked words of the current page but not the anchors; those stay until resetPoints,
// so forgetting a selection completely takes both calls.
void ReaderSelection::clearSelection()
{
    const int page = m_reader->pageIndex();
    if (core::PageLayout *layout = m_reader->layout()->mutableLayoutOf(page)) {
        for (core::LayoutWord &w : layout->words)
            w.selected = false;
    }
    if (PaperController *paper = m_reader->getPaperController(page))
        paper->clearSelectedWords();
}

// The selected flags in the layout are not touched here, so words already marked stay marked until
// clearSelection or a new range.
void ReaderSelection::resetPoints()
{
    m_startWord.clear();
    m_endWord.clear();
    m_startLine.clear();
    m_endLine.clear();
    m_line.clear();
    m_hasStartPoint = false;
    m_selectionStartPoint = {};
    m_selectionEndPoint = {};
    emit selectionChanged();
}

// Applies a range without a drag. Both maps need an id, since a missing one is read as 0, and an
// empty map may be filled from the line of the last drag if that is still held.
void ReaderSelection::setAnchors(const QVariantMap &startWord, const QVariantMap &endWord)
{
    m_startWord = startWord;
    m_endWord = endWord;
    selectWordConditionByLinesAndCols();
    emit selectionChanged();
}

void ReaderSelection::showPagingToolbar()
{
    // A drag running is ended (handed on as its release would); a tool in hand is put down, and
    // an open box closes.
    onPanEnd();
    // Asked after onPanEnd, because ending a drag can change the state; a state read earlier could
    // be out of date.
    if (m_interaction->pageState() == ReaderInteraction::State::ToolMode)
        m_interaction->putToolDown();
}

} // namespace pagora::reader
