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
const QString kUnderline = QStringLiteral("underline");
const QString kId = QStringLiteral("id");
} // namespace

ReaderSelection::ReaderSelection(ReaderController *reader)
    : QObject(reader), m_reader(reader), m_box(new ReaderAnnotationBox(reader, this)),
      m_interaction(new ReaderInteraction(reader, this))
{
}

void ReaderSelection::setSelectionColor(quint32 color)
{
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

void ReaderSelection::setDisableGestures(bool value)
{
    if (m_disableGestures == value)
        return;
    m_disableGestures = value;
    emit modeChanged();
}

void ReaderSelection::setCanPan(bool value)
{
    if (m_canPan == value)
        return;
    m_canPan = value;
    emit modeChanged();
}

void ReaderSelection::setAnnotationBoxVisible(bool visible)
{
    if (m_annotationBoxVisible == visible)
        return;
    m_annotationBoxVisible = visible;
    emit annotationBoxChanged();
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
    if (m_longPressTimer)
        shell::Timers::instance()->cancel(m_longPressTimer);
    m_longPressTimer = 0;
}

void ReaderSelection::pointerPressed(const QPointF &position)
{
    cancelLongPress();
    m_pressed = true;
    m_moved = false;
    m_longPressed = false;
    m_pressPosition = position;
    m_lastPosition = position;
    // With a tool in hand a press on a saved annotation may be a click on it: the selection
    // starts only once the pointer moves.
    m_pendingAnnotation = (m_disableGestures && m_canPan) ? annotationAt(position) : QVariantMap();
    if (!m_pendingAnnotation.isEmpty())
        return;
    onMoveStart(position);
    if (!m_disableGestures) {
        m_longPressTimer = shell::Timers::instance()->singleShot(kLongPressMs, this, [this] {
            m_longPressTimer = 0;
            if (m_pressed && !m_moved) {
                m_longPressed = true;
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
    if (!m_moved && QLineF(position, m_pressPosition).length() > kLongPressSlop) {
        m_moved = true;
        cancelLongPress();
    }
    if (!m_pendingAnnotation.isEmpty()) {
        if (QLineF(position, m_pressPosition).length() < 4)
            return QStringLiteral("none");
        m_pendingAnnotation.clear();
        onMoveStart(m_pressPosition);
    }
    if (m_longPressed) {
        onLongPressMove(position);
        return QStringLiteral("select");
    }
    if (m_disableGestures) {
        onMoveUpdate(position, delta);
        return QStringLiteral("select");
    }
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
    const bool wasPlain = !m_disableGestures;
    onMoveEnd();
    if (wasPlain && !m_moved) {
        const QVariantMap hit = annotationAt(position);
        if (!hit.isEmpty())
            openAnnotation(hit);
        else if (m_annotationBoxVisible)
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
    if (m_disableGestures && m_canPan && !m_isSelecting)
        resetPoints();
    if (!m_disableGestures) {
        m_isTouching = true;
        m_tapPoint = position;
        return;
    }
    if (m_canPan)
        onPan(position);
    else
        onTap(position);
}

void ReaderSelection::onMoveUpdate(const QPointF &position, const QPointF &delta)
{
    ReaderView *view = m_reader->view();
    if (view->zoomScale() > ReaderView::kFittedZoom && !m_disableGestures && !m_canPan) {
        m_isTouching = true;
        view->panBy(delta.x(), delta.y());
        return;
    }
    if (m_disableGestures && m_canPan)
        onPan(position);
    else if (m_disableGestures)
        onTap(position);
}

void ReaderSelection::onMoveEnd()
{
    if (m_disableGestures && m_canPan)
        onPanEnd();
    m_isSelecting = false;
    m_isTouching = false;
    emit modeChanged();
}

void ReaderSelection::onLongPressStart(const QPointF &position)
{
    QVariantMap data = m_reader->annotations()->annotationBoxData();
    data.insert(QStringLiteral("type"), kHighlight);
    m_reader->annotations()->setAnnotationBoxData(data);
    setSelectionType(kHighlight);
    setCanPan(true);
    setDisableGestures(true);
    onMoveStart(position);
}

void ReaderSelection::onLongPressMove(const QPointF &position)
{
    onPan(position);
}

void ReaderSelection::onLongPressEnd()
{
    setCanPan(false);
    setDisableGestures(false);
    onPanEnd();
    setSelectionType(QString());
    m_reader->view()->setSelectedToolbar(QString());
}

void ReaderSelection::onMouseHover(const QPointF &position)
{
    if (!m_disableGestures)
        return;
    const QPointF point = getEventPosition(position);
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
    return {p.x() - view->pageLeft(), p.y() - view->pageTop()};
}

QVariantMap ReaderSelection::wordAt(const QPointF &pagePoint, QVariantMap *line) const
{
    return PageHitTest::wordAt(m_reader, pagePoint, line);
}

// --- Selection ---

void ReaderSelection::onPan(const QPointF &position)
{
    if (!m_disableGestures || !m_canPan)
        return;
    const QPointF point = pagePointOf(position);
    if (!m_hasStartPoint) {
        setAnnotationBoxVisible(false);
        m_tapPoint = position;
        m_hasStartPoint = true;
        m_selectionStartPoint = point;
        m_isSelecting = true;
        setDisableGestures(true);
        setCanPan(true);
        QVariantMap line;
        const QVariantMap word = wordAt(point, &line);
        m_startWord = word;
        m_endWord = word;
        m_startLine = line;
        if (!line.isEmpty())
            m_line = line;
        if (!word.isEmpty())
            selectWordConditionByLinesAndCols();
    } else if (m_isSelecting) {
        m_selectionEndPoint = point;
        QVariantMap line;
        const QVariantMap word = wordAt(point, &line);
        if (!word.isEmpty() && word.value(kId) != m_endWord.value(kId)) {
            m_endWord = word;
            m_endLine = line;
            if (!line.isEmpty())
                m_line = line;
            selectWordConditionByLinesAndCols();
        }
    }
    m_lastPagePoint = QPointF(point.x() + m_reader->view()->pageLeft(), point.y() + m_reader->view()->pageTop());
    emit selectionChanged();
}

void ReaderSelection::selectWordConditionByLinesAndCols()
{
    const auto lineWords = [](const QVariantMap &line) { return line.value(QStringLiteral("words")).toList(); };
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
    if (!m_isSelecting) {
        resetPoints();
        setAnnotationBoxAnchor({});
        m_reader->annotations()->setAnnotationBoxData({});
        setAnnotationBoxVisible(false);
        if (m_reader->annotations()->annotationBoxExpanded())
            m_reader->annotations()->openAnnotationTextBoxToggle();
        return;
    }
    highlitWord();
}

void ReaderSelection::highlitWord()
{
    m_isSelecting = false;
    emit modeChanged();
    if (m_endWord.isEmpty())
        return;
    const bool plain = m_selectionColor == selectionHighlightColor;
    setAnnotationBoxAnchor(m_lastPagePoint);
    // Builds the box's data, and saves it at once when a highlight colour is chosen.
    m_reader->annotations()->highlight(m_startWord, m_endWord);
    if (plain)
        setAnnotationBoxVisible(true);
}

void ReaderSelection::onTap(const QPointF &position)
{
    if (!m_disableGestures) {
        emit unfocusNotes();
        m_reader->view()->setToolbarOpen(false);
        m_reader->view()->setSelectedToolbar(QString());
        return;
    }
    m_isTouching = true;
    m_tapPoint = position;
    emit unfocusNotes();
    if (!m_reader->annotations()->annotationBoxData().isEmpty())
        clearAndCloseAnnotation(true);
}

// --- Tools ---

bool ReaderSelection::boxShowsSavedMark() const
{
    // Only an open box on a saved highlight or underline changes it: data left from a box that
    // closed (a note's, another page's) is never sent.
    const std::optional<QVariantMap> stored = m_reader->annotations()->storedAnnotation(
        m_reader->annotations()->annotationBoxData().value(QStringLiteral("token")).toString());
    return m_annotationBoxVisible && stored && ReaderAnnotations::isMark(*stored);
}

bool ReaderSelection::checkSelected(const QString &name) const
{
    if (name == kHighlight || name == kUnderline)
        return m_selectionType == name && m_disableGestures && m_canPan;
    return m_reader->view()->selectedToolbar() == name;
}

void ReaderSelection::selectToolbar(const QString &name, bool force)
{
    ReaderView *view = m_reader->view();
    ReaderAnnotations *annotations = m_reader->annotations();
    if (name != view->selectedToolbar() || force) {
        view->setSelectedToolbar(name);
        QVariantMap data = annotations->annotationBoxData();
        if (!data.isEmpty()) {
            data.insert(QStringLiteral("type"), m_selectionType);
            annotations->setAnnotationBoxData(data);
            if (boxShowsSavedMark())
                annotations->updateAnnotation();
        }
        return;
    }
    if (name == QLatin1String("text"))
        closeTextToolbar();
    onPanEnd();
    view->setSelectedToolbar(QStringLiteral("toolbar"));
}

void ReaderSelection::togglePressAnnotationButton(const QString &type, bool fromBox)
{
    ReaderAnnotations *annotations = m_reader->annotations();
    if (fromBox) {
        setDisableGestures(true);
        setCanPan(true);
        QVariantMap data = annotations->annotationBoxData();
        if (m_selectionType != type && !data.isEmpty()) {
            data.insert(QStringLiteral("type"), m_selectionType);
            annotations->setAnnotationBoxData(data);
            if (boxShowsSavedMark())
                annotations->updateAnnotation();
        }
        return;
    }
    if (m_selectionType == type) {
        if (m_disableGestures) {
            setDisableGestures(false);
            setCanPan(false);
            m_isTouching = true;
            clearAndCloseAnnotation(true);
        } else {
            setDisableGestures(true);
            setCanPan(true);
        }
        resetToFirstHighlightColor();
        return;
    }
    setDisableGestures(true);
    setCanPan(true);
    resetToFirstHighlightColor();
    selectToolbar(type, true);
    setSelectionType(type);
}

void ReaderSelection::clearAndCloseAnnotation(bool clearWords)
{
    qDebug() << "clear and close annotations";
    emit unfocusNotes();
    ReaderAnnotations *annotations = m_reader->annotations();
    annotations->setAnnotationBoxData({});
    if (annotations->annotationBoxExpanded())
        annotations->openAnnotationTextBoxToggle();
    setAnnotationBoxVisible(false);
    annotations->updateAnnotationText(QString());
    onPanEnd();
    // Closing leaves the tools too, so the next selection is a plain one for the box.
    resetSelectionColor();
    resetForClicking();
    if (clearWords)
        clearSelection();
}

void ReaderSelection::resetForClicking()
{
    setSelectionType(QString());
    setDisableGestures(false);
    setCanPan(false);
    m_isSelecting = false;
    emit modeChanged();
}

void ReaderSelection::resetSelectionColor()
{
    setSelectionColor(selectionHighlightColor);
}

void ReaderSelection::resetToFirstHighlightColor()
{
    setSelectionColor(firstHighlightColor);
}

void ReaderSelection::showTextToolbar(bool value)
{
    m_textToolbarOpen = value;
    m_textToolbarEditing = false;
    if (!value)
        forgetNoteBox();
    emit textToolbarChanged();
}

void ReaderSelection::forgetNoteBox()
{
    // The note box's data lives only while the note box is open; a clicked note was also put in
    // the annotation box's data (for its remove button), which goes with it.
    ReaderAnnotations *annotations = m_reader->annotations();
    if (!annotations->annotationBoxDataText().isEmpty())
        annotations->setAnnotationBoxDataText({});
    if (annotations->annotationBoxData().value(QStringLiteral("type")).toString() == QLatin1String("shape"))
        annotations->setAnnotationBoxData({});
}

void ReaderSelection::showTextToolbarValue()
{
    m_textToolbarOpen = true;
    m_textToolbarEditing = true;
    emit textToolbarChanged();
}

void ReaderSelection::closeTextToolbar()
{
    m_textToolbarOpen = false;
    m_textToolbarEditing = false;
    forgetNoteBox();
    emit textToolbarChanged();
    emit unfocusNotes();
}

void ReaderSelection::closeAnnotationBox()
{
    // The box's data lives only while the box is open.
    setAnnotationBoxVisible(false);
    m_reader->annotations()->setAnnotationBoxData({});
    emit annotationBoxClosed();
}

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

void ReaderSelection::setAnchors(const QVariantMap &startWord, const QVariantMap &endWord)
{
    m_startWord = startWord;
    m_endWord = endWord;
    selectWordConditionByLinesAndCols();
    emit selectionChanged();
}

void ReaderSelection::showPagingToolbar()
{
    setDisableGestures(false);
    setCanPan(false);
    onPanEnd();
}

} // namespace pagora::reader
