#include "features/reader/annotations/ReaderAnnotations.h"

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

namespace {
const QString kToken = QStringLiteral("token");
const QString kType = QStringLiteral("type");
const QString kColor = QStringLiteral("color");
const QString kText = QStringLiteral("text");
const QString kProperties = QStringLiteral("properties");
const QString kPageIndex = QStringLiteral("page_index");
const QString kLines = QStringLiteral("lines");
const QString kCreatedAt = QStringLiteral("created_at");
const QString kUpdatedAt = QStringLiteral("updated_at");
const QString kBookmark = QStringLiteral("bookmark");
const QString kShape = QStringLiteral("shape");

QString tokenOf(const QVariant &annotation)
{
    return annotation.toMap().value(kToken).toString();
}

core::AnnotationEntry entryOf(const QVariantMap &map)
{
    core::AnnotationEntry entry;
    entry.token = map.value(kToken).toString();
    entry.type = map.value(kType).toString();
    bool ok = false;
    const int page = map.value(kPageIndex).toInt(&ok);
    if (ok && map.value(kPageIndex).isValid() && !map.value(kPageIndex).isNull())
        entry.pageIndex = page;
    return entry;
}

QColor colorValue(const QVariant &text)
{
    const std::optional<core::Argb> argb = core::PgColorValues::fromHex(text.toString());
    return QColor::fromRgba(argb.value_or(core::PgColorValues::defaultAnnotationColor()));
}

bool hasProperties(const QVariantMap &map)
{
    return map.value(kProperties).typeId() == QMetaType::QVariantMap;
}

// An empty note is no note: the annotation carries no "text" at all, so neither the local copy
// nor a request body holds an empty one.
void dropEmptyText(QVariantMap &annotation)
{
    const QVariant text = annotation.value(kText);
    if (annotation.contains(kText) && (text.isNull() || text.toString().isEmpty()))
        annotation.remove(kText);
}

} // namespace

ReaderAnnotations::ReaderAnnotations(ReaderController *reader) : QObject(reader), m_reader(reader)
{
    AnnotationSync *sync = AnnotationSync::instance();
    connect(sync, &AnnotationSync::annotationConfirmed, this, &ReaderAnnotations::onConfirmed);
    connect(sync, &AnnotationSync::annotationRefused, this, &ReaderAnnotations::onRefused);
    connect(sync, &AnnotationSync::annotationRestored, this, &ReaderAnnotations::onRestored);
    connect(sync, &AnnotationSync::activityChanged, this, [this] {
        if (pendingRequests() == 0)
            emit requestsSettled();
    });
}

int ReaderAnnotations::pendingRequests() const
{
    return m_pendingRequests + AnnotationSync::instance()->activity();
}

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

void ReaderAnnotations::requestStarted()
{
    ++m_pendingRequests;
}

void ReaderAnnotations::requestFinished()
{
    if (--m_pendingRequests == 0 && pendingRequests() == 0)
        emit requestsSettled();
}

void ReaderAnnotations::getBookAllAnnotations()
{
    const QString token = m_reader->bookToken();
    const bool preview = m_reader->isPreview();
    m_copyWritable = false;
    requestStarted();
    AnnotationSync *sync = AnnotationSync::instance();
    core::whenAlive(sync->load(token), this, [=, this](const AnnotationSync::Loaded &loaded) {
        // Annotations still waiting for the service belong to the book even when no local copy
        // holds them (its stored data removed, or never written).
        QVariantList pendingAdds;
        for (const QVariant &v : loaded.pending) {
            const QVariantMap op = v.toMap();
            if (op.value(QStringLiteral("op")).toString() == QLatin1String("add")
                && !op.value(QStringLiteral("removed")).toBool())
                pendingAdds.append(PendingAnnotations::annotationOf(op).toMap());
        }
        if (loaded.localCopy.found()) {
            QVariantList list;
            m_stored.clear();
            for (const QVariant &item : loaded.localCopy.value().toList()) {
                if (item.metaType() != QMetaType::fromType<records::AnnotaionModel>())
                    continue;
                const records::AnnotaionModel a = item.value<records::AnnotaionModel>();
                m_stored.insert(a.token().value_or(QString()), a);
                list.append(a.toMap());
            }
            m_copyWritable = !preview;
            const QVariantList merged = withMeanwhile(list, pendingAdds);
            createPagedAnnotations(merged);
            if (merged.size() != list.size())
                setBookAnnotationsMap();
            if (!preview)
                sync->flush(token);
            requestFinished();
            return;
        }
        if (preview) {
            createPagedAnnotations(withMeanwhile({}, {}));
            requestFinished();
            return;
        }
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
                            m_copyWritable = !unreadable;
                            createPagedAnnotations(withMeanwhile(list, pendingAdds));
                            setBookAnnotationsMap();
                            AnnotationSync::instance()->flush(token);
                            requestFinished();
                        });
    });
}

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
            if (token.isEmpty() || tokens.contains(token))
                continue;
            tokens.insert(token);
            merged.append(a);
        }
    }
    return merged;
}

void ReaderAnnotations::createPagedAnnotations(const QVariantList &list)
{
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
    m_reader->search()->setBookmarks(bookmarks);
    emit allAnnotationsChanged();
    m_reader->setBookMark(m_reader->pageIndex());
    createAnnotationsDataForPage(m_reader->pageIndex());
    emit annotationsLoaded();
}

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
            if (index < 0 || index >= layout->words.size())
                continue;
            const core::LayoutWord &w = layout->words.at(index);
            line.words.append({w.parNumber, w.wordNumber, w.x0, w.y0, w.x1, w.y1, w.left, w.top, w.width, w.height});
        }
        lines.append(line);
    }
    return lines;
}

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
    return QVariantMap{{kLines, lines},
                       {kToken, annotation.value(kToken)},
                       {kType, annotation.value(kType)},
                       {kProperties, annotation.value(kProperties)},
                       {kText, annotation.value(kText)},
                       {kColor, color},
                       {QStringLiteral("colorHex"), annotation.value(kColor)}};
}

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
    if (!notes.isEmpty())
        paper->setStructuredAnnotationsText(notes);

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
    if (!keepTool.contains(m_reader->view()->selectedToolbar())
        && m_reader->selection()->selectionColor() == ReaderSelection::selectionHighlightColor)
        m_reader->view()->setSelectedToolbar(QString());
}

void ReaderAnnotations::highlight(const QVariantMap &startWord, const QVariantMap &endWord)
{
    if (endWord.isEmpty())
        return;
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
    setUpdating(true);
    const int page = m_reader->pageIndex();
    QVariantMap data = m_annotationBoxData;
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
        setAnnotationBoxData({});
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
    setAnnotationBoxData({});
    selection->setSelectionType(drawn->value(kType).toString());
    selection->box()->selectClickedAnnotation(*drawn);
    selection->setDisableGestures(true);
    selection->setCanPan(false);
}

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

std::optional<QVariantMap> ReaderAnnotations::findInAll(const QString &token) const
{
    for (const QVariant &item : m_allAnnotations) {
        if (tokenOf(item) == token)
            return item.toMap();
    }
    return std::nullopt;
}


bool ReaderAnnotations::replaceInAll(const QString &token, const QVariantMap &data, bool keepTimes)
{
    for (QVariant &item : m_allAnnotations) {
        if (tokenOf(item) != token)
            continue;
        QVariantMap next = data;
        if (keepTimes) {
            const QVariantMap old = item.toMap();
            next.insert(kCreatedAt, old.value(kCreatedAt));
            next.insert(kUpdatedAt, old.value(kUpdatedAt));
        }
        item = next;
        emit allAnnotationsChanged();
        return true;
    }
    qCDebug(lcReader) << "cant add that fast";
    return false;
}

bool ReaderAnnotations::replaceInPage(int page, const QString &token, const QVariantMap &data, bool keepTimes)
{
    auto it = m_pagedAnnotations.find(page);
    if (it == m_pagedAnnotations.end())
        return false;
    for (QVariant &item : *it) {
        if (tokenOf(item) != token)
            continue;
        QVariantMap next = data;
        if (keepTimes) {
            const QVariantMap old = item.toMap();
            next.insert(kCreatedAt, old.value(kCreatedAt));
            next.insert(kUpdatedAt, old.value(kUpdatedAt));
        }
        item = next;
        return true;
    }
    qCDebug(lcReader) << "cant add that fast";
    return false;
}

void ReaderAnnotations::removeEverywhere(int page, const QString &token)
{
    m_allAnnotations.removeIf([&token](const QVariant &a) { return tokenOf(a) == token; });
    emit allAnnotationsChanged();
    auto it = m_pagedAnnotations.find(page);
    if (it != m_pagedAnnotations.end())
        it->removeIf([&token](const QVariant &a) { return tokenOf(a) == token; });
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
    replaceInPage(page, token, data, true);
    replaceInAll(token, data, true);
    setUpdating(false);
    if (m_showUpdatedButtons) {
        m_showUpdatedButtons = false;
        emit showUpdatedButtonsChanged();
    }
    const std::optional<QVariantMap> now = findInAll(token);
    if (!m_reader->isPreview() && now)
        saveWith(PendingAnnotations::changeOp(modelOf(*now), modelOf(*stored)));
    else
        setBookAnnotationsMap();
}

bool ReaderAnnotations::isMark(const QVariantMap &annotation)
{
    const QString type = annotation.value(kType).toString();
    return type == QLatin1String("highlight") || type == QLatin1String("underline");
}

int ReaderAnnotations::pageOf(const QVariantMap &annotation) const
{
    bool ok = false;
    const int page = annotation.value(kPageIndex).toInt(&ok);
    return ok && !annotation.value(kPageIndex).isNull() ? page : m_reader->pageIndex();
}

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

void ReaderAnnotations::removeAnnotation(std::function<void(bool)> done)
{
    // The annotation the box names, as stored: its own page and type, whichever page is shown.
    QVariantMap data = m_annotationBoxData;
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

void ReaderAnnotations::AnnotationTexts()
{
    if (m_annotationBoxDataText.value(kToken).toString().isEmpty())
        addAnnotationTexts();
    else
        updateAnnotationTexts();
}

void ReaderAnnotations::addAnnotationTexts()
{
    setUpdating(true);
    const int page = m_reader->pageIndex();
    QVariantMap note = m_annotationBoxDataText;
    note.insert(kPageIndex, page);
    note.insert(kType, kShape);
    m_reader->selection()->setSelectionType(kShape);
    note.insert(kColor, colorText(m_reader->selection()->selectionColor()));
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
    createAnnotationsDataForPage(page);

    if (!m_reader->selection()->isDragging())
        m_reader->selection()->resetPoints();
    setUpdating(false);
    if (m_reader->isPreview()) {
        setBookAnnotationsMap();
        showSaved(page, temporary, true);
        return;
    }
    m_reader->selection()->closeTextToolbar();
    saveWith(PendingAnnotations::addOp(modelOf(note)));
    showSaved(page, temporary, true);
}

void ReaderAnnotations::updateAnnotationTexts()
{
    // As for a highlight: the note is changed as it is stored, only its text comes from the box,
    // and it stays a note ("shape") whatever the box held.
    const QString token = m_annotationBoxDataText.value(kToken).toString();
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
    if (!m_justText.isEmpty())
        note.insert(kText, m_justText);
    else if (!boxText.isNull())
        note.insert(kText, boxText.toString());
    dropEmptyText(note);
    if (PaperController *paper = m_reader->getPaperController(page))
        paper->updateAnnotationTextVisual(token, QVariantMap{{kColor, note.value(kColor)},
                                                             {kType, note.value(kType)},
                                                             {kText, note.value(kText)}});
    replaceInPage(page, token, note, true);
    replaceInAll(token, note, true);
    setUpdating(false);
    if (m_showUpdatedButtons) {
        m_showUpdatedButtons = false;
        emit showUpdatedButtonsChanged();
    }
    const std::optional<QVariantMap> now = findInAll(token);
    if (!m_reader->isPreview() && now)
        saveWith(PendingAnnotations::changeOp(modelOf(*now), modelOf(*stored)));
    else
        setBookAnnotationsMap();
}

void ReaderAnnotations::setShowUpdatedButtons(bool show)
{
    if (m_showUpdatedButtons == show)
        return;
    m_showUpdatedButtons = show;
    emit showUpdatedButtonsChanged();
}

void ReaderAnnotations::updateAnnotationText(const QString &text)
{
    m_annotationBoxText = text;
    emit annotationBoxTextChanged();
    m_showUpdatedButtons = !text.isEmpty();
    emit showUpdatedButtonsChanged();
    setUpdating(false);
}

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

void ReaderAnnotations::setBookAnnotationsMap()
{
    saveWith(std::nullopt);
}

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
    return records::AnnotaionModel(token, annotation.value(kType).toString(), annotation.value(kColor).toString(),
                                   std::nullopt, annotation.value(kProperties).toMap(), std::nullopt, std::nullopt,
                                   annotation.value(kPageIndex).toLongLong(), std::nullopt);
}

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
        QVariantList ordered;
        QList<QString> pageTokens;
        for (auto it = m_pagedAnnotations.cbegin(); it != m_pagedAnnotations.cend(); ++it) {
            for (const QVariant &a : it.value()) {
                ordered.append(a);
                pageTokens.append(tokenOf(a));
            }
        }
        QList<core::AnnotationEntry> all;
        for (const QVariant &a : m_allAnnotations)
            all.append(entryOf(a.toMap()));
        for (int i : core::AnnotationPageMap::bookmarksOutsidePages(pageTokens, all))
            ordered.append(m_allAnnotations.at(i));
        models.emplace();
        for (const QVariant &a : std::as_const(ordered))
            models->append(modelOf(a.toMap()));
    }
    if (!models && !op)
        return QtFuture::makeReadyFuture(true);
    AnnotationSync *sync = AnnotationSync::instance();
    QFuture<bool> saved = sync->save(bookToken, models, op);
    if (op && m_reader->isConnected())
        sync->flush(bookToken);
    return saved;
}

} // namespace pagora::reader
