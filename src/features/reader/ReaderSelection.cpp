/*
 * Holds the colour and type used for a text selection, and signals each real change so bound views
 * refresh. Both setters drop equal values first, which keeps a two-way property binding from
 * looping; resetting the colour goes through the same setter.
 */
#include "features/reader/ReaderSelection.h"

#include "features/reader/PaperController.h"
#include "features/reader/ReaderController.h"

namespace pagora::reader {

ReaderSelection::ReaderSelection(ReaderController *reader) : QObject(reader), m_reader(reader) {}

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

void ReaderSelection::resetSelectionColor()
{
    setSelectionColor(selectionHighlightColor);
}

void ReaderSelection::closeTextToolbar() {}

void ReaderSelection::closeAnnotationBox()
{
    emit annotationBoxClosed();
}

void ReaderSelection::clearSelection()
{
    // Only the current page's words are cleared, and a null paper controller is skipped.
    if (PaperController *paper = m_reader->getPaperController(m_reader->pageIndex()))
        paper->clearSelectedWords();
}

void ReaderSelection::resetPoints() {}

} // namespace pagora::reader
