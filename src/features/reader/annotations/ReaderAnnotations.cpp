/*
 * Holds a book's annotations in memory for the reader, loads them and writes them back through the
 * sync. Loading takes the local copy if there is one and otherwise asks the service, merges in
 * pending adds and marks made meanwhile, and then rebuilds the lists and the shown page. The same
 * annotation sits as separate copies in m_allAnnotations and m_pagedAnnotations, so a change has
 * to reach both before saveWith turns them into records. m_copyWritable keeps the stored copy from
 * being replaced until a load has given a full list. Saving records the operation first and
 * flushes it to the service only when connected.
 */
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

namespace {
// data in place of item; with keepTimes, item's creation and update times stay.
QVariantMap replacement(const QVariant &item, const QVariantMap &data, bool keepTimes)
{
    // With keepTimes the times come from item even when data carries its own; if item has none,
    // the keys are set to empty values.
    QVariantMap next = data;
    if (keepTimes) {
        const QVariantMap old = item.toMap();
        next.insert(kCreatedAt, old.value(kCreatedAt));
        next.insert(kUpdatedAt, old.value(kUpdatedAt));
    }
    return next;
}
} // namespace

// The sync is shared by all books, so the three answer handlers compare the book token before they
// touch anything. This object is the context of the connections, which therefore end with it.
ReaderAnnotations::ReaderAnnotations(ReaderController *reader) : QObject(reader), m_reader(reader)
{
    AnnotationSync *sync = AnnotationSync::instance();
    connect(sync, &AnnotationSync::annotationConfirmed, this, &ReaderAnnotations::onConfirmed);
    connect(sync, &AnnotationSync::annotationRefused, this, &ReaderAnnotations::onRefused);
    connect(sync, &AnnotationSync::annotationRestored, this, &ReaderAnnotations::onRestored);
    // Covers the case where the sync finishes last; requestFinished covers the case where this
    // object's own request does.
    connect(sync, &AnnotationSync::activityChanged, this, [this] {
        if (pendingRequests() == 0)
            emit requestsSettled();
    });
}

// Adds this object's loads and removals in progress to the sync's activity, so zero means that
// neither side is busy.
int ReaderAnnotations::pendingRequests() const
{
    return m_pendingRequests + AnnotationSync::instance()->activity();
}

// Leaves out m_pendingRequests, so a load still running here does not count as a write.
int ReaderAnnotations::pendingWrites() const
{
    return AnnotationSync::instance()->activity();
}

QString ReaderAnnotations::colorText(quint32 argb)
{
    return core::PgColorValues::toHexRgb(core::PgColorValues::createOpaque(argb));
}

void ReaderAnnotations::setUpdating(bool updating)
{
    if (m_updatingAnnotation == updating)
        return;
    m_updatingAnnotation = updating;
    emit updatingAnnotationChanged();
}

void ReaderAnnotations::setDataIsNew(bool isNew)
{
    if (m_annotationDataIsNew == isNew)
        return;
    m_annotationDataIsNew = isNew;
    emit annotationDataIsNewChanged();
}

// Emits even when the data is equal, unlike the two setters above.
void ReaderAnnotations::setAnnotationBoxData(const QVariantMap &data)
{
    m_annotationBoxData = data;
    emit annotationBoxDataChanged();
}

void ReaderAnnotations::setAnnotationBoxDataText(const QVariantMap &data)
{
    m_annotationBoxDataText = data;
    emit annotationBoxDataTextChanged();
}

// Each call needs exactly one requestFinished on every path that follows, failures included;
// otherwise the count never returns to zero and requestsSettled is not emitted.
void ReaderAnnotations::requestStarted()
{
    ++m_pendingRequests;
}

void ReaderAnnotations::requestFinished()
{
    // The count drops before pendingRequests is read. If the sync is still active at zero, nothing
    // is emitted here and the activityChanged handler does it later.
    if (--m_pendingRequests == 0 && pendingRequests() == 0)
        emit requestsSettled();
}

// Tries the local copy, then, for a book that is not a preview, the service. Both answers arrive
// later through whenAlive, so the book token and preview flag are captured as they were at the
// call.
void ReaderAnnotations::getBookAllAnnotations()
{
    const QString token = m_reader->bookToken();
    const bool preview = m_reader->isPreview();
    // Saves made while loading record only their pending operation, because the lists are still
    // incomplete.
    m_copyWritable = false;
    requestStarted();
    AnnotationSync *sync = AnnotationSync::instance();
    core::whenAlive(sync->load(token), this, [=, this](const AnnotationSync::Loaded &loaded) {
        // Annotations still waiting for the service belong to the book even when no local copy
        // holds them (its stored data removed, or never written).
        QVariantList pendingAdds;
        // Only adds that were not removed again are collected: a pending change or removal
        // concerns an annotation that already exists elsewhere.
        for (const QVariant &v : loaded.pending) {
            const QVariantMap op = v.toMap();
            if (op.value(QStringLiteral("op")).toString() == QLatin1String("add")
                && !op.value(QStringLiteral("removed")).toBool())
                pendingAdds.append(PendingAnnotations::annotationOf(op).toMap());
        }
        if (loaded.localCopy.found()) {
            QVariantList list;
            // Refilled from what was just read, so that modelOf can fall back on the stored
            // version of an annotation that no longer decodes.
            m_stored.clear();
            for (const QVariant &item : loaded.localCopy.value().toList()) {
                if (item.metaType() != QMetaType::fromType<records::AnnotaionModel>())
                    continue;
                const records::AnnotaionModel a = item.value<records::AnnotaionModel>();
                m_stored.insert(a.token().value_or(QString()), a);
                list.append(a.toMap());
            }
            // The full list is known now, so later saves may replace the copy; for a preview this
            // stays off.
            m_copyWritable = !preview;
            const QVariantList merged = withMeanwhile(list, pendingAdds);
            createPagedAnnotations(merged);
            // The merge only ever appends, so a different size means something was missing from
            // the copy. With 5 stored and 1 pending add not among them, the result is 6 and is
            // written back. createPagedAnnotations has to run first, since the save reads the
            // member lists.
            if (merged.size() != list.size())
                setBookAnnotationsMap();
            if (!preview)
                sync->flush(token);
            requestFinished();
            return;
        }
        // A preview without a local copy does not ask the service and ignores pending adds; only
        // marks made in this session are shown.
        if (preview) {
            createPagedAnnotations(withMeanwhile({}, {}));
            requestFinished();
            return;
        }
        // Absent means nothing was ever stored or it was removed, and a new copy may be written;
        // any other status here counts as unreadable.
        const bool unreadable = loaded.localCopy.status() != storage::StoredValue::Status::Absent;
        if (unreadable) {
            // Not the same as no local copy: what is stored may hold offline work. It is left as
            // it is, and this opening works from memory and the service.
            qCWarning(lcReader) << "the local copy of a book's annotations could not be read; it is left untouched"
                                << "and annotations are kept in memory for this opening";
        }
        EbooksCommand command;
        command.bookToken = token;
        core::whenAlive(m_reader->ebookUsecase().getAllAnnotation(command), this,
                        [=, this](const net::Result<QList<records::AnnotaionModel>> &result) {
                            // m_copyWritable stays false after a failed request, so later marks
                            // are saved as pending operations only. Without pending adds the lists
                            // are left as they are and annotationsLoaded is not emitted.
                            if (!result.isOk()) {
                                qCInfo(lcReader) << "annotations not loaded:" << result.failure().name();
                                if (!pendingAdds.isEmpty())
                                    createPagedAnnotations(withMeanwhile({}, pendingAdds));
                                requestFinished();
                                return;
                            }
                            QVariantList list;
                            for (const records::AnnotaionModel &a : result.value()) {
                                // Without properties an annotation cannot be placed: neither shown nor kept.
                                if (!a.properties())
                                    continue;
                                list.append(a.toMap());
                            }
                            // After an unreadable copy this stays false, and the
                            // setBookAnnotationsMap call below then writes nothing.
                            m_copyWritable = !unreadable;
                            createPagedAnnotations(withMeanwhile(list, pendingAdds));
                            setBookAnnotationsMap();
                            AnnotationSync::instance()->flush(token);
                            requestFinished();
                        });
    });
}

// Merges by token, and the first holder of a token wins. Loaded A and B, in memory B and C,
// pending C and D give A, B, C, D, with B taken from the loaded list.
QVariantList ReaderAnnotations::withMeanwhile(const QVariantList &loaded, const QVariantList &pendingAdds) const
{
    // Loaded first; then what the user made while it was on its way, and pending adds that the
    // loaded list does not hold.
    QVariantList merged = loaded;
    QSet<QString> tokens;
    for (const QVariant &a : loaded)
        tokens.insert(tokenOf(a));
    for (const QVariantList *extra : {&m_allAnnotations, &pendingAdds}) {
        for (const QVariant &a : *extra) {
            const QString token = tokenOf(a);
            // An extra without a token cannot be compared with the others and is left out; loaded
            // ones are kept even without a token.
            if (token.isEmpty() || tokens.contains(token))
                continue;
            tokens.insert(token);
            merged.append(a);
        }
    }
    return merged;
}

// Replaces all in-memory lists with the given one. The list must not be m_allAnnotations itself,
// which is cleared here while the list is still being read.
void ReaderAnnotations::createPagedAnnotations(const QVariantList &list)
{
    // One entry per item in the same order, because the map answers with indexes into this list.
    QList<core::AnnotationEntry> entries;
    entries.reserve(list.size());
    for (const QVariant &item : list)
        entries.append(entryOf(item.toMap()));
    const core::AnnotationPageMap map = core::AnnotationPageMap::build(entries);
    m_allAnnotations.clear();
    for (int i : map.order)
        m_allAnnotations.append(list.at(i));
    m_pagedAnnotations.clear();
    for (auto it = map.pages.cbegin(); it != map.pages.cend(); ++it) {
        QVariantList page;
        for (int i : it.value())
            page.append(list.at(i));
        m_pagedAnnotations.insert(it.key(), page);
    }
    QVariantMap bookmarks;
    for (auto it = map.bookmarks.cbegin(); it != map.bookmarks.cend(); ++it)
        bookmarks.insert(it.key(), it.value());
    // The search gets its bookmarks before the shown page's bookmark state is set below.
    m_reader->search()->setBookmarks(bookmarks);
    emit allAnnotationsChanged();
    m_reader->setBookMark(m_reader->pageIndex());
    // Only the shown page is drawn here; the other pages are just filed in m_pagedAnnotations.
    createAnnotationsDataForPage(m_reader->pageIndex());
    emit annotationsLoaded();
}

// Copies the page's layout into the form AnnotationGeometry takes. A page without a layout gives
// an empty list, from which createLineForAnn draws nothing.
QList<core::AnnotationLine> ReaderAnnotations::linesOf(int page) const
{
    QList<core::AnnotationLine> lines;
    const core::PageLayout *layout = m_reader->layout()->layoutOf(page);
    if (!layout)
        return lines;
    for (const core::PageLine &pageLine : layout->lines) {
        core::AnnotationLine line;
        line.line = pageLine.line;
        line.rtls = pageLine.rtls;
        line.ltrs = pageLine.ltrs;
        for (int index : pageLine.words) {
            // Lines refer to words by index, and an index outside the word list is skipped rather
            // than read.
            if (index < 0 || index >= layout->words.size())
                continue;
            const core::LayoutWord &w = layout->words.at(index);
            line.words.append({w.parNumber, w.wordNumber, w.x0, w.y0, w.x1, w.y1, w.left, w.top, w.width, w.height});
        }
        lines.append(line);
    }
    return lines;
}

// Turns the word range in the annotation's properties into rectangles on the laid-out page. No
// result means that the properties hold no usable range or that none of it falls on this page;
// addAnnotationOf then gives up the mark.
std::optional<QVariantMap> ReaderAnnotations::createLineForAnn(const QVariantMap &annotation, int page) const
{
    core::WordRange range;
    if (!core::WordRange::fromProperties(annotation.value(kProperties), &range))
        return std::nullopt;
    const QList<core::AnnotationRect> rects = core::AnnotationGeometry::rectangles(linesOf(page), range);
    if (rects.isEmpty())
        return std::nullopt;
    const QColor color = colorValue(annotation.value(kColor));
    const QString rectColor = core::PgColorValues::toHexArgb(color.rgba());
    QVariantList lines;
    for (const core::AnnotationRect &r : rects) {
        lines.append(QVariantMap{{QStringLiteral("left"), r.left},
                                 {QStringLiteral("right"), r.right},
                                 {QStringLiteral("top"), r.top},
                                 {QStringLiteral("bottom"), r.bottom},
                                 {QStringLiteral("width"), r.width},
                                 {QStringLiteral("height"), r.height},
                                 {kType, annotation.value(kType)},
                                 {kColor, rectColor},
                                 {kToken, annotation.value(kToken)},
                                 {QStringLiteral("paragraph"), r.paragraph},
                                 {QStringLiteral("dir"), r.dir},
                                 {QStringLiteral("line"), r.line}});
    }
    // The colour here is a QColor for drawing, while colorHex keeps the stored text. Callers that
    // store the annotation take only the lines from this map, so the colour text in the record is
    // not replaced.
    return QVariantMap{{kLines, lines},
                       {kToken, annotation.value(kToken)},
                       {kType, annotation.value(kType)},
                       {kProperties, annotation.value(kProperties)},
                       {kText, annotation.value(kText)},
                       {kColor, color},
                       {QStringLiteral("colorHex"), annotation.value(kColor)}};
}

// Hands the page its notes and its highlights and underlines separately. Notes need only the
// display height and can be placed before the layout is ready; marks need the laid-out words.
void ReaderAnnotations::createAnnotationsDataForPage(int page)
{
    PaperController *paper = m_reader->getPaperController(page);
    if (!paper)
        return;
    const QVariantList annotations = m_pagedAnnotations.value(page);
    QVariantList notes;
    const double height = m_reader->view()->pageDisplayHeight();
    for (const QVariant &item : annotations) {
        const QVariantMap a = item.toMap();
        if (a.value(kType).toString() != kShape || !hasProperties(a))
            continue;
        const QVariantList points = a.value(kProperties).toMap().value(QStringLiteral("points")).toList();
        // The y of the first point is a fraction of the page height: 0.25 on a page shown 800 high
        // puts the note at 200. Without points it goes to the top.
        const double y = points.isEmpty() ? 0 : points.first().toMap().value(QStringLiteral("y")).toDouble();
        notes.append(QVariantMap{{kLines, QVariantList{QVariantMap{{QStringLiteral("top"), height * y},
                                                                    {kColor, a.value(kColor)}}}},
                                 {kToken, a.value(kToken)},
                                 {kType, a.value(kType)},
                                 {kProperties, a.value(kProperties)},
                                 {kText, a.value(kText)},
                                 {kColor, a.value(kColor)},
                                 {QStringLiteral("colorHex"), a.value(kColor)}});
    }
    // An empty list is not passed on, so this method does not clear what a page already shows;
    // single drawings are removed through updateAnnotationTextVisual or updateAnnotationVisual.
    if (!notes.isEmpty())
        paper->setStructuredAnnotationsText(notes);

    // Without a layout there are no word boxes to build rectangles from, so marks wait for a later
    // call.
    if (!annotations.isEmpty() && m_reader->layout()->isLaidOut(page)) {
        QVariantList drawn;
        for (const QVariant &item : annotations) {
            const QVariantMap a = item.toMap();
            const QString type = a.value(kType).toString();
            if (type == kShape || type == kBookmark)
                continue;
            if (std::optional<QVariantMap> data = createLineForAnn(a, page))
                drawn.append(*data);
        }
        if (!drawn.isEmpty())
            paper->setStructuredAnnotations(drawn);
    }
    static const QStringList keepTool{QStringLiteral("paging"), QStringLiteral("menu"), QStringLiteral("bookmark"),
                                      QStringLiteral("search"), QStringLiteral("annotations")};
    // The selected tool is dropped unless it is one of those listed or a colour other than the
    // plain selection colour is set, which means a marking tool is still in hand.
    if (!keepTool.contains(m_reader->view()->selectedToolbar())
        && m_reader->selection()->selectionColor() == ReaderSelection::selectionHighlightColor)
        m_reader->view()->setSelectedToolbar(QString());
}

// Returns a copy, so changing the result does not change the list; changes go through replaceInAll
// and replaceInPage.
std::optional<QVariantMap> ReaderAnnotations::findInAll(const QString &token) const
{
    for (const QVariant &item : m_allAnnotations) {
        if (tokenOf(item) == token)
            return item.toMap();
    }
    return std::nullopt;
}


// The token is the one the item has now, while data may carry another: that is how onConfirmed
// exchanges a temporary token for the service's.
bool ReaderAnnotations::replaceInAll(const QString &token, const QVariantMap &data, bool keepTimes)
{
    for (QVariant &item : m_allAnnotations) {
        if (tokenOf(item) != token)
            continue;
        item = replacement(item, data, keepTimes);
        emit allAnnotationsChanged();
        return true;
    }
    qCDebug(lcReader) << "cant add that fast";
    return false;
}

// The page list holds its own copy, so this goes along with replaceInAll. It emits nothing itself.
bool ReaderAnnotations::replaceInPage(int page, const QString &token, const QVariantMap &data, bool keepTimes)
{
    // Uses find because operator[] would add an empty entry for a page without annotations.
    auto it = m_pagedAnnotations.find(page);
    if (it == m_pagedAnnotations.end())
        return false;
    for (QVariant &item : *it) {
        if (tokenOf(item) != token)
            continue;
        item = replacement(item, data, keepTimes);
        return true;
    }
    qCDebug(lcReader) << "cant add that fast";
    return false;
}

// The page must be the one the annotation is filed under; with another page the copy in
// m_pagedAnnotations would stay and be written again by the next save.
void ReaderAnnotations::removeEverywhere(int page, const QString &token)
{
    m_allAnnotations.removeIf([&token](const QVariant &a) { return tokenOf(a) == token; });
    emit allAnnotationsChanged();
    auto it = m_pagedAnnotations.find(page);
    if (it != m_pagedAnnotations.end())
        it->removeIf([&token](const QVariant &a) { return tokenOf(a) == token; });
}

bool ReaderAnnotations::isMark(const QVariantMap &annotation)
{
    const QString type = annotation.value(kType).toString();
    return type == QLatin1String("highlight") || type == QLatin1String("underline");
}

// Page 0 is valid, so a missing page is told by the failed conversion or the null check, not by
// the number. The fallback is the page shown at the time of the call.
int ReaderAnnotations::pageOf(const QVariantMap &annotation) const
{
    bool ok = false;
    const int page = annotation.value(kPageIndex).toInt(&ok);
    return ok && !annotation.value(kPageIndex).isNull() ? page : m_reader->pageIndex();
}

// The empty token is refused first, since findInAll would match it to an annotation that has no
// token.
std::optional<QVariantMap> ReaderAnnotations::storedAnnotation(const QString &token) const
{
    return token.isEmpty() ? std::nullopt : findInAll(token);
}

std::optional<QVariantMap> ReaderAnnotations::bookmarkOnPage(int page) const
{
    for (const QVariant &item : m_allAnnotations) {
        const QVariantMap a = item.toMap();
        if (a.value(kType).toString() == kBookmark && pageOf(a) == page)
            return a;
    }
    return std::nullopt;
}

// Rewrites the local copy from the lists without a pending operation, so nothing is flushed. For a
// preview, or while the copy is not writable, it has no effect.
void ReaderAnnotations::setBookAnnotationsMap()
{
    saveWith(std::nullopt);
}

// Makes the record that is stored and sent. It tries strict decoding, then the version in
// m_stored, and last a record built from the bare values, so the caller always gets one.
records::AnnotaionModel ReaderAnnotations::modelOf(const QVariantMap &annotation) const
{
    // Drawing colours are runtime values; the record keeps its colour text.
    const QJsonObject json = records::FreeValue::toJson(annotation).toObject();
    QString error;
    if (std::optional<records::AnnotaionModel> model = records::AnnotaionModel::fromJson(json, &error))
        return *model;
    // Never dropped: the version last read from or written to the local copy stays as it was.
    const QString token = annotation.value(kToken).toString();
    qCWarning(lcReader) << "an annotation does not decode strictly (" << error << "); its stored version is kept";
    if (m_stored.contains(token))
        return m_stored.value(token);
    // Reached only when the annotation has no stored version: token, type, colour, properties and
    // page are carried over and the other fields stay empty.
    return records::AnnotaionModel(token, annotation.value(kType).toString(), annotation.value(kColor).toString(),
                                   std::nullopt, annotation.value(kProperties).toMap(), std::nullopt, std::nullopt,
                                   annotation.value(kPageIndex).toLongLong(), std::nullopt);
}

// Writes the local copy, the pending operation, or both. The future tells whether the save worked,
// not whether the service has the change; it is false at once for a preview or without a book
// token.
QFuture<bool> ReaderAnnotations::saveWith(std::optional<QVariantMap> op)
{
    const QString bookToken = m_reader->bookToken();
    // A preview's marks live only while it is open: a local copy would later stand in for the
    // bought book's own annotations.
    if (bookToken.isEmpty() || m_reader->isPreview())
        return QtFuture::makeReadyFuture(false);
    std::optional<QList<records::AnnotaionModel>> models;
    // Until the book's annotations are loaded (or while the stored copy cannot be read) only the
    // pending list is written: a partial copy must not replace the stored one.
    if (m_copyWritable) {
        // The copy is written page by page, followed by the bookmarks that no page list holds, so
        // that these are not lost when the copy is replaced.
        QVariantList ordered;
        QList<QString> pageTokens;
        for (auto it = m_pagedAnnotations.cbegin(); it != m_pagedAnnotations.cend(); ++it) {
            for (const QVariant &a : it.value()) {
                ordered.append(a);
                pageTokens.append(tokenOf(a));
            }
        }
        QList<core::AnnotationEntry> all;
        // Entries match m_allAnnotations one to one, which lets the returned indexes be used on
        // that list below.
        for (const QVariant &a : m_allAnnotations)
            all.append(entryOf(a.toMap()));
        for (int i : core::AnnotationPageMap::bookmarksOutsidePages(pageTokens, all))
            ordered.append(m_allAnnotations.at(i));
        // An empty list differs from no list: after the last annotation is removed an empty copy
        // is written, whereas without models the stored copy is left alone.
        models.emplace();
        for (const QVariant &a : std::as_const(ordered))
            models->append(modelOf(a.toMap()));
    }
    // Nothing to write counts as success.
    if (!models && !op)
        return QtFuture::makeReadyFuture(true);
    AnnotationSync *sync = AnnotationSync::instance();
    // The save is started before the flush so that the operation is handed to the sync before
    // sending is asked for. Offline the operation just waits in the pending list, and the flush at
    // the next load picks it up.
    QFuture<bool> saved = sync->save(bookToken, models, op);
    if (op && m_reader->isConnected())
        sync->flush(bookToken);
    return saved;
}

} // namespace pagora::reader
