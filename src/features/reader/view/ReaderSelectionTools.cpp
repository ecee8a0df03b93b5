// The reader's tools and boxes as the selection sees them: taking and putting down the highlight
// and underline tools, closing what is open, the note box. Each asks the interaction state for its
// transition.

#include "features/reader/view/ReaderSelection.h"

#include "features/reader/annotations/ReaderAnnotations.h"
#include "features/reader/ReaderController.h"
#include "features/reader/view/ReaderInteraction.h"
#include "features/reader/view/ReaderView.h"

#include <QDebug>

namespace pagora::reader {

namespace {
const QString kHighlight = QStringLiteral("highlight");
const QString kUnderline = QStringLiteral("underline");
} // namespace

bool ReaderSelection::boxShowsSavedMark() const
{
    // Only an open box on a saved highlight or underline changes it: data left from a box that
    // closed (a note's, another page's) is never sent.
    const std::optional<QVariantMap> stored = m_reader->annotations()->storedAnnotation(m_interaction->savedBoxToken());
    return stored && ReaderAnnotations::isMark(*stored);
}

bool ReaderSelection::checkSelected(const QString &name) const
{
    if (name == kHighlight || name == kUnderline)
        return m_selectionType == name && canPan();
    return m_reader->view()->selectedToolbar() == name;
}

void ReaderSelection::selectToolbar(const QString &name, bool force)
{
    ReaderView *view = m_reader->view();
    ReaderAnnotations *annotations = m_reader->annotations();
    if (name != view->selectedToolbar() || force) {
        view->setSelectedToolbar(name);
        QVariantMap data = annotations->annotationBoxData();
        if (annotationBoxVisible() && !data.isEmpty()) {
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
        // A type button of the box: a saved highlight or underline takes the type in hand. What
        // the page takes next is for the box's button to ask (it saves or re-selects first).
        QVariantMap data = annotations->annotationBoxData();
        if (m_selectionType != type && annotationBoxVisible() && !data.isEmpty()) {
            data.insert(QStringLiteral("type"), m_selectionType);
            annotations->setAnnotationBoxData(data);
            if (boxShowsSavedMark())
                annotations->updateAnnotation();
        }
        return;
    }
    if (m_selectionType == type) {
        if (disableGestures()) {
            // The tool in hand is put down (with any box and selection).
            m_isTouching = true;
            clearAndCloseAnnotation(true);
        } else {
            dropOpenBox();
            m_interaction->takeTool();
        }
        resetToFirstHighlightColor();
        return;
    }
    dropOpenBox();
    if (!m_interaction->takeTool())
        return;
    resetToFirstHighlightColor();
    selectToolbar(type, true);
    setSelectionType(type);
}

void ReaderSelection::dropOpenBox()
{
    if (!annotationBoxVisible())
        return;
    emit unfocusNotes();
    m_reader->annotations()->updateAnnotationText(QString());
    m_interaction->closeBox();
    resetPoints();
    setAnnotationBoxAnchor({});
    clearSelection();
}

void ReaderSelection::clearAndCloseAnnotation(bool clearWords)
{
    qDebug() << "clear and close annotations";
    emit unfocusNotes();
    ReaderAnnotations *annotations = m_reader->annotations();
    annotations->updateAnnotationText(QString());
    // Every box and tool is put away first, so that a drag still running is dropped, not saved.
    m_interaction->reset();
    if (!annotations->annotationBoxData().isEmpty())
        annotations->setAnnotationBoxData({});
    if (annotations->annotationBoxExpanded())
        annotations->openAnnotationTextBoxToggle();
    onPanEnd();
    // Closing leaves the tools too, so the next selection is a plain one for the box.
    resetSelectionColor();
    setSelectionType(QString());
    if (clearWords)
        clearSelection();
}

void ReaderSelection::resetForClicking()
{
    setSelectionType(QString());
    m_interaction->reset();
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
    if (!value) {
        if (m_interaction->noteBoxOpen())
            m_interaction->closeNoteBox();
        return;
    }
    m_interaction->openNoteBox(m_reader->annotations()->annotationBoxDataText(), false);
}

void ReaderSelection::showTextToolbarValue()
{
    m_interaction->openNoteBox(m_reader->annotations()->annotationBoxDataText(), true);
}

void ReaderSelection::closeTextToolbar()
{
    if (m_interaction->noteBoxOpen())
        m_interaction->closeNoteBox();
    emit unfocusNotes();
}

void ReaderSelection::closeAnnotationBox()
{
    // The box's data lives only while the box is open: leaving its state empties it.
    if (annotationBoxVisible())
        m_interaction->closeBox();
    emit annotationBoxClosed();
}

} // namespace pagora::reader
