// Making, changing and removing a highlight, underline or bookmark from the selection or the
// annotation box: the page and the local copy first, the service through the sync.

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

QVariantMap ReaderAnnotations::selectionData(const QVariantMap &startWord, const QVariantMap &endWord) const
{
    if (endWord.isEmpty())
        return {};
    const QVariantList sb = startWord.value(QStringLiteral("boundary")).toList();
    const QVariantList eb = endWord.value(QStringLiteral("boundary")).toList();
    auto point = [](const QVariantList &b) {
        return QVariantMap{{QStringLiteral("x"), b.value(0).toDouble()}, {QStringLiteral("y"), b.value(1).toDouble()}};
    };
    QVariantMap data{
        {kColor, colorText(m_reader->selection()->selectionColor())},
        {kType, m_reader->selection()->selectionType()},
        {kProperties,
         QVariantMap{{QStringLiteral("start"), QVariantMap{{QStringLiteral("paragraph"), startWord.value(QStringLiteral("parNumber"))},
                                                           {QStringLiteral("word"), startWord.value(QStringLiteral("wordNumber"))}}},
                     {QStringLiteral("points"), QVariantList{point(sb), point(eb)}},
                     {QStringLiteral("end"), QVariantMap{{QStringLiteral("paragraph"), endWord.value(QStringLiteral("parNumber"))},
                                                         {QStringLiteral("word"), endWord.value(QStringLiteral("wordNumber"))}}}}}};
    if (!m_annotationBoxText.isEmpty())
        data.insert(kText, m_annotationBoxText);
    return data;
}

void ReaderAnnotations::highlight(const QVariantMap &startWord, const QVariantMap &endWord)
{
    const QVariantMap data = selectionData(startWord, endWord);
    if (data.isEmpty())
        return;
    setAnnotationBoxData(data);
    setDataIsNew(true);
    if (m_reader->selection()->selectionColor() != ReaderSelection::selectionHighlightColor)
        addAnnotation();
}

QString ReaderAnnotations::newTemporaryToken() const
{
    QSet<QString> taken;
    for (const QVariant &a : m_allAnnotations)
        taken.insert(tokenOf(a));
    return core::TemporaryToken::make(taken);
}

void ReaderAnnotations::addAnnotation()
{
    const QVariantMap held = m_annotationBoxData;
    addAnnotationOf(held);
    // What the box held is saved: the box no longer holds it (unless the saved mark opened in it).
    if (held.value(kType).toString() != kBookmark && !held.isEmpty() && m_annotationBoxData == held)
        setAnnotationBoxData({});
}

void ReaderAnnotations::addAnnotationOf(QVariantMap data)
{
    setUpdating(true);
    const int page = m_reader->pageIndex();
    data.insert(kPageIndex, page);
    const bool bookmark = data.value(kType).toString() == kBookmark;
    if (!bookmark) {
        const QString type = m_reader->selection()->selectionType() == QLatin1String("underline")
            ? QStringLiteral("underline")
            : QStringLiteral("highlight");
        data.insert(kType, type);
        m_reader->selection()->setSelectionType(type);
        data.insert(kColor, colorText(m_reader->selection()->selectionColor()));
    }
    const QString temporary = newTemporaryToken();
    data.insert(kToken, temporary);
    m_allAnnotations.append(data);
    emit allAnnotationsChanged();
    if (bookmark) {
        m_pagedAnnotations[page].append(data);
    } else {
        std::optional<QVariantMap> drawing = createLineForAnn(data, page);
        if (!drawing) {
            // Nothing of it lies on the laid-out page: not drawn, not sent.
            setUpdating(false);
            return;
        }
        data.insert(kLines, drawing->value(kLines));
        if (PaperController *paper = m_reader->getPaperController(page))
            paper->addToAnnotationVisual(*drawing);
        m_pagedAnnotations[page].append(data);
        m_reader->selection()->clearSelection();
    }
    QString token = temporary;
    if (m_reader->isPreview()) {
        // A preview's marks never reach the service.
        QVariantMap kept = data;
        token = newTemporaryToken();
        kept.insert(kToken, token);
        replaceInAll(temporary, kept, false);
        replaceInPage(page, temporary, kept, false);
        if (PaperController *paper = m_reader->getPaperController(page))
            paper->updateAnnotationVisual(temporary, QVariantMap{{kToken, kept.value(kToken)}});
    }
    if (!bookmark) {
        m_reader->layout()->refreshPage(page);
        if (!m_reader->selection()->isDragging())
            m_reader->selection()->resetPoints();
        setUpdating(false);
    }
    setDataIsNew(false);
    saveWith(PendingAnnotations::addOp(modelOf(data)));
    if (!bookmark)
        showSaved(page, token, false);
}

void ReaderAnnotations::showSaved(int page, const QString &token, bool note)
{
    ReaderSelection *selection = m_reader->selection();
    PaperController *paper = m_reader->getPaperController(page);
    const std::optional<QVariantMap> drawn = paper ? paper->drawingOf(token, note) : std::nullopt;
    const bool plainSelection = selection->selectionColor() == ReaderSelection::selectionHighlightColor;
    if (!plainSelection || !drawn || selection->isDragging()) {
        // The page keeps the input it had: with the highlight or underline tool in hand the next
        // drag selects again; saved from the box, the page is read again (a drag turns it, a long
        // press selects, a note icon opens). Turning gestures off here alone left the page
        // taking no pointer input at all.
        return;
    }
    if (note) {
        selection->box()->selectClickedAnnotationText(*drawn);
        return;
    }
    selection->setSelectionType(drawn->value(kType).toString());
    selection->box()->selectClickedAnnotation(*drawn);
}

void ReaderAnnotations::updateAnnotation()
{
    // A change is built from the annotation the box names, as it is stored now: only what the
    // box edits (colour, type, note) comes from the box, everything else — its page above all —
    // from the stored annotation. A box that names no stored highlight or underline changes
    // nothing.
    const QString token = m_annotationBoxData.value(kToken).toString();
    const std::optional<QVariantMap> stored = storedAnnotation(token);
    if (!stored || !isMark(*stored)) {
        qCInfo(lcReader) << "a change names no saved highlight or underline; nothing is changed";
        return;
    }
    setUpdating(true);
    QVariantMap data = *stored;
    data.remove(kLines);
    const int page = pageOf(*stored);
    const QString type = m_annotationBoxData.value(kType).toString();
    if (type == QLatin1String("highlight") || type == QLatin1String("underline"))
        data.insert(kType, type);
    static const QRegularExpression colourText(QStringLiteral("^#[0-9a-fA-F]{6}$"));
    const QVariant colour = m_annotationBoxData.value(kColor);
    if (colour.typeId() == QMetaType::QString && colourText.match(colour.toString()).hasMatch())
        data.insert(kColor, colour.toString());
    // The note only when the box holds one (an empty one removes it).
    if (m_annotationBoxData.contains(kText)) {
        const QVariant text = m_annotationBoxData.value(kText);
        if (text.isNull() || text.toString().isEmpty())
            data.remove(kText);
        else
            data.insert(kText, text.toString());
    }
    data.insert(kPageIndex, page);
    if (PaperController *paper = m_reader->getPaperController(page)) {
        paper->updateAnnotationVisual(token, QVariantMap{{kColor, colorValue(data.value(kColor))},
                                                         {QStringLiteral("colorHex"), data.value(kColor)},
                                                         {kType, data.value(kType)},
                                                         {kText, data.value(kText)},
                                                         {kToken, token}});
    }
    storeUpdate(page, token, data, *stored);
}

void ReaderAnnotations::removeAnnotation(std::function<void(bool)> done)
{
    removeAnnotationOf(m_annotationBoxData, std::move(done));
}

void ReaderAnnotations::removeAnnotationOf(QVariantMap data, std::function<void(bool)> done)
{
    // The annotation named, as stored: its own page and type, whichever page is shown.
    const QString token = data.value(kToken).toString();
    if (const std::optional<QVariantMap> stored = storedAnnotation(token))
        data = *stored;
    const int page = pageOf(data);
    data.insert(kPageIndex, page);
    const bool bookmark = data.value(kType).toString() == kBookmark;
    removeEverywhere(page, token);
    if (bookmark) {
        m_reader->search()->setBookmarkToken(page, QString());
    } else if (PaperController *paper = m_reader->getPaperController(page)) {
        if (data.value(kType).toString() == kShape)
            paper->updateAnnotationTextVisual(token, std::nullopt);
        else
            paper->updateAnnotationVisual(token, std::nullopt);
    }
    setDataIsNew(true);
    auto confirm = [this, bookmark, page, token, done](bool ok) {
        if (ok && tokenOf(m_annotationBoxData) == token) {
            // Only a box still on the removed annotation forgets its token.
            QVariantMap box = m_annotationBoxData;
            box.remove(kToken);
            setAnnotationBoxData(box);
        }
        if (ok) {
            if (bookmark)
                m_reader->search()->setBookmarkToken(page, QString());
        }
        if (done)
            done(ok);
    };
    if (m_reader->isPreview() || token.isEmpty()) {
        setBookAnnotationsMap();
        confirm(true);
        return;
    }
    // The removal is kept with the local copy and sent in order; a pending add and its removal
    // cancel each other and nothing is sent. done(true) once nothing of the book waits any more.
    AnnotationSync *sync = AnnotationSync::instance();
    const QString bookToken = m_reader->bookToken();
    QFuture<bool> saved = saveWith(PendingAnnotations::removeOp(token, page, modelOf(data)));
    core::whenAlive(saved, this, [this, sync, bookToken, confirm](bool ok) {
        if (!ok) {
            confirm(false);
            return;
        }
        requestStarted();
        core::whenAlive(sync->flush(bookToken), this, [this, confirm](bool sent) {
            confirm(sent);
            requestFinished();
        });
    });
}

void ReaderAnnotations::storeUpdate(int page, const QString &token, const QVariantMap &data, const QVariantMap &before)
{
    replaceInPage(page, token, data, true);
    replaceInAll(token, data, true);
    setUpdating(false);
    if (m_showUpdatedButtons) {
        m_showUpdatedButtons = false;
        emit showUpdatedButtonsChanged();
    }
    const std::optional<QVariantMap> now = findInAll(token);
    if (!m_reader->isPreview() && now)
        saveWith(PendingAnnotations::changeOp(modelOf(*now), modelOf(before)));
    else
        setBookAnnotationsMap();
}

} // namespace pagora::reader
