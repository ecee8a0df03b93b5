/*
 * Holds the open book's annotations as one full list and as lists by page, and keeps the paper's
 * drawing, the bookmarks, the local record and the service in step with them. Loading takes the
 * local record or the service's answer, sorts it into both lists and draws the current page. A new
 * mark enters the lists under a temporary token; the service's answer then swaps that token in
 * both lists and in the drawing. Edits and removals are applied locally first and sent afterwards.
 * setBookAnnotationsMap() writes the result to the local record, so it has to follow a change to
 * the lists. Two counters track the requests and the writes still running.
 */
#include "features/reader/ReaderAnnotations.h"

#include "core/PgColorValues.h"
#include "core/annotation/AnnotationGeometry.h"
#include "core/annotation/AnnotationPageMap.h"
#include "core/annotation/TemporaryToken.h"
#include "features/reader/AccountsRepo.h"
#include "features/reader/PaperController.h"
#include "features/reader/ReaderController.h"
#include "features/reader/ReaderLayout.h"
#include "features/reader/ReaderLog.h"
#include "features/reader/ReaderSearch.h"
#include "features/reader/ReaderSelection.h"
#include "features/reader/ReaderStore.h"
#include "features/reader/ReaderView.h"
#include "records/FreeValue.h"

#include <QColor>
#include <QJsonDocument>

namespace pagora::reader {

namespace {
// Keys of an annotation map. The same spelling is used in the request bodies and in the local
// record, so changing one here changes what is sent and stored.
const QString kToken = QStringLiteral("token");
const QString kType = QStringLiteral("type");
const QString kColor = QStringLiteral("color");
const QString kText = QStringLiteral("text");
const QString kProperties = QStringLiteral("properties");
const QString kPageIndex = QStringLiteral("page_index");
const QString kLines = QStringLiteral("lines");
const QString kCreatedAt = QStringLiteral("created_at");
const QString kUpdatedAt = QStringLiteral("updated_at");
// This and the next are values of "type", not keys. A bookmark has no drawing on the paper, a
// shape is a note placed by a point, and other types are drawn over a range of words.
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
    // An absent, null or non-numeric page index leaves the entry's own default in place instead of
    // turning into page 0.
    if (ok && map.value(kPageIndex).isValid() && !map.value(kPageIndex).isNull())
        entry.pageIndex = page;
    return entry;
}

// A colour text that cannot be read, or none at all, gives the default annotation colour, so
// drawing has a colour to work with.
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

// Decides whether a follow-up request is needed after an add. The values are compared as text, so
// a missing note equals an empty one and sends nothing. Position and page are not compared.
bool sameContent(const QVariantMap &a, const QVariantMap &b)
{
    return a.value(kColor).toString() == b.value(kColor).toString()
        && a.value(kType).toString() == b.value(kType).toString()
        && a.value(kText).toString() == b.value(kText).toString();
}
} // namespace

ReaderAnnotations::ReaderAnnotations(ReaderController *reader) : QObject(reader), m_reader(reader) {}

// The alpha is made opaque first and then left out of the text, so a translucent selection colour
// is sent as its plain RGB.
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

// Pairs with requestFinished(): a path that starts a request has to finish it exactly once, early
// returns included, or the count does not come back to 0 and requestsSettled is not emitted. A
// follow-up is started before its predecessor is finished, so the count does not touch 0 in
// between.
void ReaderAnnotations::requestStarted()
{
    ++m_pendingRequests;
}

void ReaderAnnotations::requestFinished()
{
    if (--m_pendingRequests == 0)
        emit requestsSettled();
}

void ReaderAnnotations::getBookAllAnnotations()
{
    const QString token = m_reader->bookToken();
    const bool preview = m_reader->isPreview();
    requestStarted();
    ReaderStore::instance()->annotations(token).then(this, [=, this](std::optional<QList<records::AnnotaionModel>> local) {
        // A local list wins even when it is empty; the service is asked only if the store gives
        // none and the book is no preview. The lists are filled before the request is closed, so a
        // listener to requestsSettled finds them ready.
        if (local) {
            QVariantList list;
            for (const records::AnnotaionModel &a : *local)
                list.append(a.toMap());
            createPagedAnnotations(list);
            requestFinished();
            return;
        }
        if (preview) {
            createPagedAnnotations({});
            requestFinished();
            return;
        }
        EbooksCommand command;
        command.bookToken = token;
        m_reader->ebookUsecase().getAllAnnotation(command).then(
            this, [this, token](const net::Result<QList<records::AnnotaionModel>> &result) {
                // A failed load leaves the lists as they were and emits no annotationsLoaded; it
                // just closes the request.
                if (!result.isOk()) {
                    qCInfo(lcReader) << "annotations not loaded:" << result.failure().name();
                    requestFinished();
                    return;
                }
                // Two forms of the same annotations, filled side by side: models for the local
                // record, maps for the lists and QML.
                QList<records::AnnotaionModel> kept;
                QVariantList list;
                for (const records::AnnotaionModel &a : result.value()) {
                    // Without properties an annotation cannot be placed: it is neither shown nor kept.
                    if (!a.properties())
                        continue;
                    kept.append(a);
                    list.append(a.toMap());
                }
                // Counts down when the write reports back, whether or not it succeeded.
                ++m_pendingWrites;
                ReaderStore::instance()->putAnnotations(token, kept).then(this, [this](bool) { --m_pendingWrites; });
                createPagedAnnotations(list);
                requestFinished();
            });
    });
}

// The page map answers with positions in the list, not with annotations. The entries therefore
// have to match the list one to one: a 2 under page 4 means list.at(2) belongs there. Leaving out
// an item while converting would shift the positions after it.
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
    // The search gets the bookmarks before setBookMark() is called for the current page, and the
    // page lists are complete before the page is drawn from them; both calls work on what was just
    // filled.
    m_reader->search()->setBookmarks(bookmarks);
    emit allAnnotationsChanged();
    m_reader->setBookMark(m_reader->pageIndex());
    createAnnotationsDataForPage(m_reader->pageIndex());
    emit annotationsLoaded();
}

// Turns the page's layout into the form the geometry works on. A page that is not laid out gives
// no lines, which createLineForAnn() then treats as nothing to draw.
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
            // A line refers to its words by position in the layout's word list; a position outside
            // that list is skipped and the line keeps its other words.
            if (index < 0 || index >= layout->words.size())
                continue;
            const core::LayoutWord &w = layout->words.at(index);
            // The fields are given by position, so their order must follow the members of the
            // annotation word type.
            line.words.append({w.parNumber, w.wordNumber, w.x0, w.y0, w.x1, w.y1, w.left, w.top, w.width, w.height});
        }
        lines.append(line);
    }
    return lines;
}

// Gives the drawing of one annotation, or nothing when its properties hold no word range or the
// range covers no rectangle on this page. addAnnotation() relies on that second case to stop
// before sending.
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
    // The colour appears in three forms: a QColor under "color" here, ARGB text in each rectangle,
    // and the annotation's own text under "colorHex".
    return QVariantMap{{kLines, lines},
                       {kToken, annotation.value(kToken)},
                       {kType, annotation.value(kType)},
                       {kProperties, annotation.value(kProperties)},
                       {kText, annotation.value(kText)},
                       {kColor, color},
                       {QStringLiteral("colorHex"), annotation.value(kColor)}};
}

// Works in two passes because the kinds need different things. Notes need just the page's display
// height, so they are placed even before the page is laid out; marks over words need the layout.
// Without a paper for the page nothing is done, and the page lists stay as they are.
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
        // The height of a note comes from its first point, whose y is a fraction of the page: at a
        // display height of 800, a y of 0.25 puts the note at 200. A note without points goes to
        // the top.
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
    // An empty list is not handed over here or below. Single removals reach the paper from
    // removeAnnotation(), through its update calls with std::nullopt.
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
    // Closes the open tool after drawing, but leaves the listed ones open, and does so only while
    // the selection still has its plain highlight colour.
    if (!keepTool.contains(m_reader->view()->selectedToolbar())
        && m_reader->selection()->selectionColor() == ReaderSelection::selectionHighlightColor)
        m_reader->view()->setSelectedToolbar(QString());
}

// Turns a finished selection into box data. Without an end word nothing changes, and the previous
// box stays.
void ReaderAnnotations::highlight(const QVariantMap &startWord, const QVariantMap &endWord)
{
    if (endWord.isEmpty())
        return;
    const QVariantList sb = startWord.value(QStringLiteral("boundary")).toList();
    const QVariantList eb = endWord.value(QStringLiteral("boundary")).toList();
    // A boundary starts with x and y; a boundary that is too short gives 0 for what is missing.
    auto point = [](const QVariantList &b) {
        return QVariantMap{{QStringLiteral("x"), b.value(0).toDouble()}, {QStringLiteral("y"), b.value(1).toDouble()}};
    };
    // "start" and "end" name the words by paragraph and number, which does not depend on the
    // display size. "points" keeps the first corner of both words beside them.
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
    // The plain highlight colour means no colour has been chosen yet, so the data waits in the
    // box. With another colour the mark is added at once; addAnnotation() reads the box, so it
    // must be filled before this.
    if (m_reader->selection()->selectionColor() != ReaderSelection::selectionHighlightColor)
        addAnnotation();
}

// The tokens already in the full list are passed as taken, so that several marks waiting for their
// answers can be told apart.
QString ReaderAnnotations::newTemporaryToken() const
{
    QSet<QString> taken;
    for (const QVariant &a : m_allAnnotations)
        taken.insert(tokenOf(a));
    return core::TemporaryToken::make(taken);
}

// Takes what is in the box as a new annotation on the current page. A bookmark needs no drawing; a
// mark over words has to yield one before it is sent.
void ReaderAnnotations::addAnnotation()
{
    setUpdating(true);
    const int page = m_reader->pageIndex();
    QVariantMap data = m_annotationBoxData;
    data.insert(kPageIndex, page);
    const bool bookmark = data.value(kType).toString() == kBookmark;
    if (!bookmark) {
        // Whatever the selection type was, a mark over words becomes an underline or a highlight.
        // A "shape" left behind by addAnnotationTexts(), for example, turns into "highlight".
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
        // The lines go into the page's entry but not into the copy already in the full list, which
        // was appended earlier. requestAddAnnotation() puts them back when it builds the confirmed
        // version from that copy.
        data.insert(kLines, drawing->value(kLines));
        if (PaperController *paper = m_reader->getPaperController(page))
            paper->addToAnnotationVisual(*drawing);
        m_pagedAnnotations[page].append(data);
        m_reader->selection()->clearSelection();
    }
    // The entry must be in the full list and the page list before this call: offline and in a
    // preview it settles at once and looks the entry up by its temporary token.
    requestAddAnnotation(temporary, !bookmark, data);
    if (!bookmark) {
        m_reader->layout()->refreshPage(page);
        setAnnotationBoxData({});
        setUpdating(false);
    }
    setDataIsNew(false);
    setBookAnnotationsMap();
}

// Settles a new annotation in one of three ways. Offline it stays under its temporary token, a
// preview gives it another local one, and otherwise the service's answer brings the final token.
// The data is taken by value because the preview branch changes it.
void ReaderAnnotations::requestAddAnnotation(const QString &temporaryToken, bool notBookmark, QVariantMap data)
{
    const int page = data.value(kPageIndex).toInt();
    // Swaps the entry in the page list and in the drawing, tells the search about a bookmark's new
    // token and writes the local record. It does not touch the full list: a caller with a new
    // token must call replaceInAll() first, since the writing compares the tokens of both lists.
    auto settle = [this, temporaryToken, notBookmark, page](QVariantMap confirmed) {
        const QString token = confirmed.value(kToken).toString();
        replaceInPage(page, temporaryToken, confirmed, false);
        if (PaperController *paper = m_reader->getPaperController(page)) {
            paper->updateAnnotationVisual(temporaryToken,
                                          QVariantMap{{kColor, colorValue(confirmed.value(kColor))},
                                                      {QStringLiteral("colorHex"), confirmed.value(kColor)},
                                                      {kType, confirmed.value(kType)},
                                                      {kText, confirmed.value(kText)},
                                                      {kToken, token}});
        }
        if (!notBookmark && token != temporaryToken)
            m_reader->search()->setBookmarkToken(page, token);
        setBookAnnotationsMap();
    };

    if (!m_reader->isConnected()) {
        settle(data);
        return;
    }
    if (m_reader->isPreview()) {
        // The first token is still in the full list and so counts as taken. As the new one
        // differs, settle() also passes a bookmark on to the search.
        data.insert(kToken, newTemporaryToken());
        replaceInAll(temporaryToken, data, false);
        settle(data);
        return;
    }
    EbooksCommand command;
    command.bookToken = m_reader->bookToken();
    command.pageIndex = page;
    command.color = data.value(kColor).toString();
    command.type = data.value(kType).toString();
    command.properties = QJsonValue::fromVariant(data.value(kProperties));
    requestStarted();
    m_reader->ebookUsecase().addAnnotation(command).then(
        this, [=, this](const net::Result<records::AnnotaionModel> &result) {
            if (!result.isOk()) {
                // Kept locally under its temporary token.
                requestFinished();
                return;
            }
            const QVariantMap answer = result.value().toMap();
            // Looked up anew instead of using the captured data, which shows the state at sending;
            // the list shows whether the user has since edited or removed the annotation.
            const std::optional<QVariantMap> local = findInAll(temporaryToken);
            if (!local) {
                // Removed while the request ran: the service copy goes too.
                const QString token = answer.value(kToken).toString();
                // An answer without a token names nothing that could be deleted.
                if (!token.isEmpty())
                    AccountsRepo::deleteAnnotation(token);
                requestFinished();
                return;
            }
            QVariantMap confirmed = confirmedVersion(*local, answer, page);
            // The entry comes from the full list, which may lack the drawn lines; those of the
            // sent data are used then.
            if (!confirmed.contains(kLines) && data.contains(kLines))
                confirmed.insert(kLines, data.value(kLines));
            replaceInAll(temporaryToken, confirmed, false);
            settle(confirmed);
            // The add carries no note, and the user may have changed colour or type meanwhile:
            // the service is brought up to the local state.
            if (notBookmark && !sameContent(confirmed, answer)) {
                // Started before the add is finished below: the count goes 1, 2, 1, 0, and
                // requestsSettled waits for the follow-up. A note "abc" typed meanwhile, against
                // an answer without text, is a case that leads here.
                requestStarted();
                AccountsRepo::updateAnnotation(confirmed.value(kToken).toString(), confirmed.value(kColor).toString(),
                                               confirmed.value(kType).toString(), confirmed.value(kText).toString())
                    .then(this, [this](int) { requestFinished(); });
            }
            requestFinished();
        });
}

std::optional<QVariantMap> ReaderAnnotations::findInAll(const QString &token) const
{
    for (const QVariant &item : m_allAnnotations) {
        if (tokenOf(item) == token)
            return item.toMap();
    }
    return std::nullopt;
}

QVariantMap ReaderAnnotations::confirmedVersion(const QVariantMap &local, const QVariantMap &answer, int page)
{
    // What the user did while the request ran (a note typed, a colour changed) stays; the service
    // gives the token and its times.
    QVariantMap merged = local;
    merged.insert(kToken, answer.value(kToken));
    // A time missing from the answer leaves the local value, if there is one, untouched.
    for (const QString &key : {kCreatedAt, kUpdatedAt}) {
        if (answer.contains(key))
            merged.insert(key, answer.value(key));
    }
    merged.insert(kPageIndex, page);
    return merged;
}

// Replaces the first entry with the given token. The data may carry a different token, which is
// how a temporary one is exchanged. User edits pass keepTimes, since the box data need not hold
// the times; a confirmed answer passes false because it brings its own. An unknown token changes
// nothing and returns false.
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

// The same exchange in one page's list, without a signal. It does not create a list for a page
// that has none.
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

// Removes the token from the full list and from the given page's list; other pages are not
// searched, so the page must be the one the annotation is on.
void ReaderAnnotations::removeEverywhere(int page, const QString &token)
{
    m_allAnnotations.removeIf([&token](const QVariant &a) { return tokenOf(a) == token; });
    emit allAnnotationsChanged();
    auto it = m_pagedAnnotations.find(page);
    if (it != m_pagedAnnotations.end())
        it->removeIf([&token](const QVariant &a) { return tokenOf(a) == token; });
}

// Applies the edited box to the drawing and both lists first, then sends it. The local change
// therefore stands whatever the service answers.
void ReaderAnnotations::updateAnnotation()
{
    setUpdating(true);
    const int page = m_reader->pageIndex();
    QVariantMap data = m_annotationBoxData;
    data.insert(kPageIndex, page);
    // Has to come before the data is copied anywhere, so that a note the user has emptied
    // disappears from the drawing, the lists and the request alike.
    dropEmptyText(data);
    const QString token = data.value(kToken).toString();
    if (PaperController *paper = m_reader->getPaperController(page)) {
        paper->updateAnnotationVisual(token, QVariantMap{{kColor, colorValue(data.value(kColor))},
                                                         {QStringLiteral("colorHex"), data.value(kColor)},
                                                         {kType, data.value(kType)},
                                                         {kText, data.value(kText)},
                                                         {kToken, token}});
    }
    replaceInPage(page, token, data, true);
    replaceInAll(token, data, true);
    // A temporary token means the add is still unanswered or was never sent. If its answer comes,
    // requestAddAnnotation() compares it with the local entry and sends this change then.
    if (!m_reader->isPreview() && !core::TemporaryToken::looksTemporary(token)) {
        requestStarted();
        AccountsRepo::updateAnnotation(token, data.value(kColor).toString(), data.value(kType).toString(),
                                       data.value(kText).toString())
            .then(this, [this](int status) {
                qCDebug(lcReader) << "annotation change answered" << status;
                requestFinished();
            });
        // The second request carries the properties, which the first does not; the note travels in
        // the first alone, as the command has no field for it. They are counted separately.
        EbooksCommand command;
        command.bookToken = m_reader->bookToken();
        command.token = token;
        command.color = data.value(kColor).toString();
        command.type = data.value(kType).toString();
        command.properties = QJsonValue::fromVariant(data.value(kProperties));
        requestStarted();
        m_reader->ebookUsecase().updateAnnotation(command).then(this, [=, this](const net::Result<net::Unit> &result) {
            if (result.isOk()) {
                replaceInPage(page, token, data, true);
                setBookAnnotationsMap();
            }
            requestFinished();
        });
    }
    setUpdating(false);
    if (m_showUpdatedButtons) {
        m_showUpdatedButtons = false;
        emit showUpdatedButtonsChanged();
    }
    setBookAnnotationsMap();
}

// Removes the boxed annotation locally at once and then asks the service. A refusal does not bring
// it back; it is reported to the callback, which may be empty.
void ReaderAnnotations::removeAnnotation(std::function<void(bool)> done)
{
    const int page = m_reader->pageIndex();
    QVariantMap data = m_annotationBoxData;
    data.insert(kPageIndex, page);
    const QString token = data.value(kToken).toString();
    const bool bookmark = data.value(kType).toString() == kBookmark;
    removeEverywhere(page, token);
    if (bookmark) {
        m_reader->search()->setBookmarkToken(page, QString());
    } else if (PaperController *paper = m_reader->getPaperController(page)) {
        // The paper keeps notes apart from marks over words, so each kind is removed through its
        // own call; std::nullopt stands for removal.
        if (data.value(kType).toString() == kShape)
            paper->updateAnnotationTextVisual(token, std::nullopt);
        else
            paper->updateAnnotationVisual(token, std::nullopt);
    }
    setBookAnnotationsMap();
    setDataIsNew(true);
    // On success the box loses its token, as that no longer names anything, but keeps its other
    // fields. After a refusal the box is left as it was.
    auto confirm = [this, bookmark, page, done](bool ok) {
        if (ok) {
            QVariantMap box = m_annotationBoxData;
            box.remove(kToken);
            setAnnotationBoxData(box);
            if (bookmark)
                m_reader->search()->setBookmarkToken(page, QString());
        }
        if (done)
            done(ok);
    };
    // The service never knew a temporary token; there is nothing to delete there.
    if (m_reader->isPreview() || token.isEmpty() || core::TemporaryToken::looksTemporary(token)) {
        confirm(true);
        return;
    }
    requestStarted();
    AccountsRepo::deleteAnnotation(token).then(this, [this, confirm](int status) {
        // Only status 200 counts as deleted; another status is passed on as false.
        confirm(status == 200);
        requestFinished();
    });
}

// The token in the note's box decides: without one the note is new, with one, even a temporary
// one, it is a change.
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
    // The typed text fills in only when the box has no "text" key. updateAnnotationTexts()
    // differs: there a typed text replaces the one in the box.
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
    // The paper gets the new note through the page's full pass, which works out its height from
    // the points, so the note must already be in the page list.
    createAnnotationsDataForPage(page);

    // Offline or in a preview nothing is sent, and the note stays under its temporary token.
    if (m_reader->isConnected() && !m_reader->isPreview()) {
        QVariantMap body = note;
        // The temporary token means nothing to the service, and the lines are drawing data;
        // neither belongs in the body of a new note.
        body.remove(kToken);
        body.remove(kLines);
        requestStarted();
        AccountsRepo::updateAnnotationText(m_reader->bookToken(), page, QJsonObject::fromVariantMap(body))
            .then(this, [this, page, temporary, body](const QVariant &answer) {
                const QVariantMap confirmed = answer.toMap();
                const QString token = confirmed.value(kToken).toString();
                if (token.isEmpty()) {
                    // Kept locally under its temporary token.
                    requestFinished();
                    return;
                }
                const std::optional<QVariantMap> local = findInAll(temporary);
                if (!local) {
                    // Removed while the request ran: the service copy goes too.
                    AccountsRepo::deleteAnnotation(token);
                    requestFinished();
                    return;
                }
                const QVariantMap data = confirmedVersion(*local, confirmed, page);
                // Both lists take the new token before the record is written below, because the
                // writing compares their tokens.
                replaceInAll(temporary, data, false);
                replaceInPage(page, temporary, data, false);
                if (PaperController *paper = m_reader->getPaperController(page))
                    paper->updateAnnotationTextVisual(temporary, QVariantMap{{kToken, token}});
                setBookAnnotationsMap();
                // Changed while the request ran: the change follows under the service's token.
                if (!sameContent(data, body)) {
                    // Keeps the service's token, unlike the first body, so the request names the
                    // existing note.
                    QVariantMap change = data;
                    change.remove(kLines);
                    requestStarted();
                    AccountsRepo::updateAnnotationText(m_reader->bookToken(), page, QJsonObject::fromVariantMap(change))
                        .then(this, [this](const QVariant &) { requestFinished(); });
                }
                requestFinished();
            });
    }
    setUpdating(false);
    setBookAnnotationsMap();
}

// Changes an existing note in the drawing and both lists, then sends it whole, with its token.
void ReaderAnnotations::updateAnnotationTexts()
{
    setUpdating(true);
    const int page = m_reader->pageIndex();
    QVariantMap note = m_annotationBoxDataText;
    note.insert(kPageIndex, page);
    // An empty typed text leaves the box's own text in force; it does not erase the note.
    if (!m_justText.isEmpty())
        note.insert(kText, m_justText);
    dropEmptyText(note);
    const QString token = note.value(kToken).toString();
    if (PaperController *paper = m_reader->getPaperController(page))
        paper->updateAnnotationTextVisual(token, QVariantMap{{kColor, note.value(kColor)},
                                                             {kType, note.value(kType)},
                                                             {kText, note.value(kText)}});
    replaceInPage(page, token, note, true);
    replaceInAll(token, note, true);
    // For a note still waiting for its token, the answer in addAnnotationTexts() notices the
    // difference and sends the change.
    if (!m_reader->isPreview() && !core::TemporaryToken::looksTemporary(token)) {
        QVariantMap body = note;
        body.remove(kLines);
        requestStarted();
        AccountsRepo::updateAnnotationText(m_reader->bookToken(), page, QJsonObject::fromVariantMap(body))
            .then(this, [this](const QVariant &) { requestFinished(); });
    }
    setUpdating(false);
    if (m_showUpdatedButtons) {
        m_showUpdatedButtons = false;
        emit showUpdatedButtonsChanged();
    }
    setBookAnnotationsMap();
}

void ReaderAnnotations::setShowUpdatedButtons(bool show)
{
    if (m_showUpdatedButtons == show)
        return;
    m_showUpdatedButtons = show;
    emit showUpdatedButtonsChanged();
}

// Remembers the text for the next highlight() and shows the buttons while there is some. The box
// data itself is not changed here.
void ReaderAnnotations::updateAnnotationText(const QString &text)
{
    m_annotationBoxText = text;
    emit annotationBoxTextChanged();
    m_showUpdatedButtons = !text.isEmpty();
    emit showUpdatedButtonsChanged();
    setUpdating(false);
}

// The counterpart for notes: the text waits in m_justText until the note is added or updated.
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

// Rebuilds the book's whole local record from the lists and hands it to the store as one list, not
// as a change. An entry missing from the lists at this moment is therefore missing from what is
// handed over.
void ReaderAnnotations::setBookAnnotationsMap()
{
    const QString bookToken = m_reader->bookToken();
    // A preview's marks live only while it is open: a local copy would later stand in for the
    // bought book's own annotations.
    if (bookToken.isEmpty() || m_reader->isPreview())
        return;
    // The annotations are collected page by page, with their tokens alongside for the comparison
    // below.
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
    // Adds the bookmarks of the full list that no page list holds, which would otherwise be lost
    // from the record. The positions returned refer to m_allAnnotations, so the entries above must
    // keep its order and length.
    for (int i : core::AnnotationPageMap::bookmarksOutsidePages(pageTokens, all))
        ordered.append(m_allAnnotations.at(i));

    QList<records::AnnotaionModel> models;
    for (const QVariant &a : std::as_const(ordered)) {
        QVariantMap map = a.toMap();
        // Drawing colours are runtime values; the record keeps its colour text.
        const QJsonObject json = records::FreeValue::toJson(map).toObject();
        QString error;
        // An entry the record type refuses is left out with a warning, and the others are still
        // written.
        std::optional<records::AnnotaionModel> model = records::AnnotaionModel::fromJson(json, &error);
        if (model)
            models.append(*model);
        else
            qCWarning(lcReader) << "annotation not kept locally:" << error;
    }
    // Counted up before the write starts and down when it reports back, successful or not.
    ++m_pendingWrites;
    ReaderStore::instance()->putAnnotations(bookToken, models).then(this, [this](bool) { --m_pendingWrites; });
}

} // namespace pagora::reader
