// A note's text: the note box opened on a mark or a page, its text typed, saved and changed.

#include "features/reader/annotations/ReaderAnnotations.h"

#include "features/reader/annotations/ReaderAnnotationKeys.h"

#include "core/PgColorValues.h"
#include "core/annotation/AnnotationGeometry.h"
#include "core/annotation/AnnotationPageMap.h"
#include "core/WhenAlive.h"
#include "core/annotation/TemporaryToken.h"
#include "features/reader/annotations/AnnotationSync.h"
#include "features/reader/annotations/PendingAnnotations.h"
#include "features/reader/view/PaperController.h"
#include "features/reader/annotations/ReaderAnnotationBox.h"
#include "features/reader/ReaderController.h"
#include "features/reader/view/ReaderLayout.h"
#include "features/reader/ReaderLog.h"
#include "features/reader/search/ReaderSearch.h"
#include "features/reader/view/ReaderSelection.h"
#include "features/reader/opening/ReaderStore.h"
#include "features/reader/view/ReaderView.h"
#include "records/FreeValue.h"

#include <QColor>
#include <QJsonDocument>
#include <QRegularExpression>

namespace pagora::reader {

using namespace annotation_keys;

// The token in the note box data decides the path: without one the text becomes a new note on the
// shown page, with one (a temporary token counts too) the stored note of that token is changed.
void ReaderAnnotations::AnnotationTexts()
{
    if (m_annotationBoxDataText.value(kToken).toString().isEmpty())
        addAnnotationTexts();
    else
        updateAnnotationTexts();
}

// Puts the new note into both in-memory lists before saving, because saveWith builds the local
// copy from those lists and showSaved looks the note up by its token.
void ReaderAnnotations::addAnnotationTexts()
{
    setUpdating(true);
    const int page = m_reader->pageIndex();
    QVariantMap note = m_annotationBoxDataText;
    note.insert(kPageIndex, page);
    note.insert(kType, kShape);
    m_reader->selection()->setSelectionType(kShape);
    note.insert(kColor, colorText(m_reader->selection()->selectionColor()));
    // Here the typed text only fills in when the box data has no text of its own;
    // updateAnnotationTexts gives the typed text precedence instead.
    if (!m_justText.isEmpty() && !note.contains(kText))
        note.insert(kText, m_justText);
    dropEmptyText(note);
    m_reader->selection()->clearSelection();
    setDataIsNew(false);
    // A pending note is the page's annotation under a temporary token until the service answers.
    const QString temporary = newTemporaryToken();
    note.insert(kToken, temporary);
    m_allAnnotations.append(note);
    emit allAnnotationsChanged();
    m_pagedAnnotations[page].append(note);
    // Reads m_pagedAnnotations to rebuild the page's notes, so the append above has to come first.
    createAnnotationsDataForPage(page);

    if (!m_reader->selection()->isDragging())
        m_reader->selection()->resetPoints();
    setUpdating(false);
    // saveWith writes nothing for a preview, so the note stays in memory under its temporary
    // token.
    if (m_reader->isPreview()) {
        setBookAnnotationsMap();
        showSaved(page, temporary, true);
        return;
    }
    m_reader->selection()->closeTextToolbar();
    saveWith(PendingAnnotations::addOp(modelOf(note)));
    showSaved(page, temporary, true);
}

// Starts from the stored note and replaces only its text, so its page, place and colour survive
// whatever the box data holds.
void ReaderAnnotations::updateAnnotationTexts()
{
    // As for a highlight: the note is changed as it is stored, only its text comes from the box,
    // and it stays a note ("shape") whatever the box held.
    const QString token = m_annotationBoxDataText.value(kToken).toString();
    // An empty or unknown token gives no stored note, and a highlight's token is turned away by
    // the type check.
    const std::optional<QVariantMap> stored = storedAnnotation(token);
    if (!stored || stored->value(kType).toString() != kShape) {
        qCInfo(lcReader) << "a note change names no saved note; nothing is changed";
        return;
    }
    setUpdating(true);
    QVariantMap note = *stored;
    note.remove(kLines);
    const int page = pageOf(*stored);
    note.insert(kPageIndex, page);
    const QVariant boxText = m_annotationBoxDataText.value(kText);
    // Typed text wins, then the box text, and a null box text leaves the stored text alone. With
    // "b" typed over a box holding "a", the note becomes "b".
    if (!m_justText.isEmpty())
        note.insert(kText, m_justText);
    else if (!boxText.isNull())
        note.insert(kText, boxText.toString());
    dropEmptyText(note);
    if (PaperController *paper = m_reader->getPaperController(page))
        paper->updateAnnotationTextVisual(token, QVariantMap{{kColor, note.value(kColor)},
                                                             {kType, note.value(kType)},
                                                             {kText, note.value(kText)}});
    // Takes the old version too, since the pending change is built from both; it also ends the
    // updating state set above.
    storeUpdate(page, token, note, *stored);
}

void ReaderAnnotations::setShowUpdatedButtons(bool show)
{
    if (m_showUpdatedButtons == show)
        return;
    m_showUpdatedButtons = show;
    emit showUpdatedButtonsChanged();
}

// Keeps the text that selectionData adds to the next mark made from a selection; the buttons show
// only while it is not empty.
void ReaderAnnotations::updateAnnotationText(const QString &text)
{
    m_annotationBoxText = text;
    emit annotationBoxTextChanged();
    m_showUpdatedButtons = !text.isEmpty();
    emit showUpdatedButtonsChanged();
    setUpdating(false);
}

// The counterpart for notes: addAnnotationTexts and updateAnnotationTexts read this text,
// selectionData does not.
void ReaderAnnotations::updateAnnotationJustText(const QString &text)
{
    m_justText = text;
    emit justTextChanged();
    m_showUpdatedButtons = !text.isEmpty();
    emit showUpdatedButtonsChanged();
    setUpdating(false);
}

void ReaderAnnotations::openAnnotationTextBoxToggle()
{
    m_annotationBoxExpanded = !m_annotationBoxExpanded;
    emit annotationBoxExpandedChanged();
}

} // namespace pagora::reader
