// What the page and the local copy do when the sync settles a change with the service: an add
// confirmed under the service's token, an add refused for good, a change or removal put back.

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

void ReaderAnnotations::onConfirmed(const QString &bookToken, const QString &id, const QVariantMap &confirmed)
{
    if (bookToken != m_reader->bookToken() || m_reader->isPreview())
        return;
    const std::optional<QVariantMap> local = findInAll(id);
    if (!local)
        return; // removed meanwhile: the service copy is deleted by the sync
    const int page = local->value(kPageIndex).toInt();
    const QString token = confirmed.value(kToken).toString();
    QVariantMap merged = *local;
    merged.insert(kToken, token);
    for (const QString &key : {kCreatedAt, kUpdatedAt}) {
        if (confirmed.contains(key))
            merged.insert(key, confirmed.value(key));
    }
    replaceInAll(id, merged, false);
    replaceInPage(page, id, merged, false);
    const QString type = merged.value(kType).toString();
    if (PaperController *paper = m_reader->getPaperController(page)) {
        if (type == kShape)
            paper->updateAnnotationTextVisual(id, QVariantMap{{kToken, token}});
        else
            paper->updateAnnotationVisual(id, QVariantMap{{kToken, token}});
    }
    if (type == kBookmark)
        m_reader->search()->setBookmarkToken(page, token);
    // A box still showing the annotation shows it under its new token.
    if (m_annotationBoxData.value(kToken).toString() == id) {
        QVariantMap box = m_annotationBoxData;
        box.insert(kToken, token);
        setAnnotationBoxData(box);
    }
    if (m_annotationBoxDataText.value(kToken).toString() == id) {
        QVariantMap box = m_annotationBoxDataText;
        box.insert(kToken, token);
        setAnnotationBoxDataText(box);
    }
    m_stored.insert(token, modelOf(merged));
}

void ReaderAnnotations::onRefused(const QString &bookToken, const QString &id)
{
    if (bookToken != m_reader->bookToken() || m_reader->isPreview())
        return;
    const std::optional<QVariantMap> local = findInAll(id);
    if (!local)
        return;
    // The sync has taken it out of the local copy already; the page shows what is stored.
    const int page = pageOf(*local);
    const QString type = local->value(kType).toString();
    // A box still open on it closes: there is nothing left to edit.
    if (tokenOf(m_annotationBoxDataText) == id && m_reader->selection()->textToolbarOpen())
        m_reader->selection()->showTextToolbar(false);
    if (tokenOf(m_annotationBoxData) == id && m_reader->selection()->annotationBoxVisible())
        m_reader->selection()->closeAnnotationBox();
    removeEverywhere(page, id);
    if (type == kBookmark) {
        m_reader->search()->removeBookmarkEntry(page);
        if (PaperController *paper = m_reader->getPaperController(page))
            paper->setBookmark(false);
    } else if (PaperController *paper = m_reader->getPaperController(page)) {
        if (type == kShape)
            paper->updateAnnotationTextVisual(id, std::nullopt);
        else
            paper->updateAnnotationVisual(id, std::nullopt);
    }
}

void ReaderAnnotations::onRestored(const QString &bookToken, const QVariantMap &annotation)
{
    if (bookToken != m_reader->bookToken() || m_reader->isPreview())
        return;
    // The service refused a change or removal for good: the annotation is shown as it was.
    const QString token = tokenOf(annotation);
    const int page = pageOf(annotation);
    QVariantMap restored = annotation;
    restored.insert(kPageIndex, page);
    if (findInAll(token)) {
        replaceInAll(token, restored, false);
        replaceInPage(page, token, restored, false);
    } else {
        m_allAnnotations.append(restored);
        emit allAnnotationsChanged();
        m_pagedAnnotations[page].append(restored);
    }
    const QString type = restored.value(kType).toString();
    if (type == kBookmark) {
        m_reader->search()->setBookmarkToken(page, token);
        m_reader->search()->setBookMark(page);
        return;
    }
    if (PaperController *paper = m_reader->getPaperController(page)) {
        if (type == kShape)
            paper->updateAnnotationTextVisual(token, std::nullopt);
        else
            paper->updateAnnotationVisual(token, std::nullopt);
    }
    createAnnotationsDataForPage(page);
}

} // namespace pagora::reader
