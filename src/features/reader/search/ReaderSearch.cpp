/*
 * Runs the reader's text search, marks the hits on laid-out pages and keeps the bookmark map.
 * Typed text passes a debounce into elasticSearch(), which asks either the service or the local
 * index; both answers become the same kind of entry map and meet in showEntries(). Hit words are
 * matched to layout words by their boxes, so a page can be marked only once it has a layout. A
 * generation number shared by both search paths drops answers that a newer search has overtaken.
 * Choosing an entry stores it as the target, and letsSearch() marks it when its page is the
 * current one.
 */
#include "features/reader/search/ReaderSearch.h"

#include "core/WhenAlive.h"
#include "core/layout/WordHitTest.h"
#include "core/search/SearchGrouping.h"
#include "core/search/BookTextIndex.h"
#include "core/search/SearchText.h"
#include "features/reader/opening/AccountsRepo.h"
#include "features/reader/search/LocalBookSearch.h"
#include "features/reader/view/PaperController.h"
#include "features/reader/annotations/ReaderAnnotations.h"
#include "features/reader/ReaderController.h"
#include "features/reader/view/ReaderLayout.h"
#include "features/reader/ReaderLog.h"
#include "features/reader/opening/ReaderOpening.h"
#include "features/reader/view/ReaderSelection.h"
#include "features/reader/view/ReaderView.h"
#include "records/SearchModel.h"
#include "shell/Timers.h"

namespace pagora::reader {

namespace {
// ReaderMenuModel reads "page_index" and "preview" from the entries by the same text, so a change
// here must be made there too.
const QString kPageIndex = QStringLiteral("page_index");
const QString kPreview = QStringLiteral("preview");
// Hit words as the answer gave them, while wordsX holds the layout words they were matched to and
// is missing until a match succeeds.
const QString kWords = QStringLiteral("words");
const QString kWordsX = QStringLiteral("wordsX");

std::optional<core::WordBox> boxOf(const QVariant &word)
{
    QList<double> boundary;
    for (const QVariant &v : word.toMap().value(QStringLiteral("boundary")).toList())
        boundary.append(v.toDouble());
    return core::WordBox::fromBoundary(boundary);
}
} // namespace

ReaderSearch::ReaderSearch(ReaderController *reader)
    : QObject(reader), m_reader(reader), m_local(new LocalBookSearch(this))
{
}

// With 0.6 of the book stored, the service is asked while connected and the local index when
// offline; from 1.0 on the local index is used either way. A preview or a book without a token
// never searches locally.
bool ReaderSearch::searchesLocally() const
{
    if (m_reader->isPreview() || m_reader->bookToken().isEmpty())
        return false;
    return m_reader->opening()->storedFraction() >= 1.0 || !m_reader->isConnected();
}

void ReaderSearch::setIsSearching(bool searching)
{
    if (m_isSearching == searching)
        return;
    m_isSearching = searching;
    emit isSearchingChanged();
}

void ReaderSearch::setHasSearchResults(bool has)
{
    if (m_hasSearchResults == has)
        return;
    m_hasSearchResults = has;
    emit hasSearchResultsChanged();
}

void ReaderSearch::setRequestedSearch(bool requested)
{
    if (m_requestedSearch == requested)
        return;
    m_requestedSearch = requested;
    emit requestedSearchChanged();
}

// The map sorts its keys as text, "10" before "2", so the order comes from m_resultOrder. Both
// must change together.
QVariantList ReaderSearch::searchResults() const
{
    QVariantList list;
    for (int page : m_resultOrder)
        list.append(m_searchPagedData.value(QString::number(page)));
    return list;
}

void ReaderSearch::setSearchText(const QString &text)
{
    // The box text follows the field even to empty and is what gets searched; m_searchText holds
    // the last text that was not empty until clearSearch(false) wipes both.
    m_boxText = text;
    if (!text.isEmpty())
        m_searchText = text;
    emit searchTextChanged();
    if (text.isEmpty())
        clearSearch(false);
    else if (searchesLocally())
        m_local->prepare(m_reader->bookToken()); // the index loads while the debounce runs
    shell::Timers *timers = shell::Timers::instance();
    // Each change restarts the wait: "bo" and then "book" within kDebounceMs lead to one search,
    // for "book".
    if (m_searchTimer)
        timers->cancel(m_searchTimer);
    m_searchTimer = timers->singleShot(kDebounceMs, this, [this] {
        m_searchTimer = 0;
        elasticSearch();
    });
}

void ReaderSearch::elasticSearch()
{
    // A search asked for at once takes the place of the one the typing pause would start.
    if (m_searchTimer) {
        shell::Timers::instance()->cancel(m_searchTimer);
        m_searchTimer = 0;
    }
    setIsSearching(true);
    setRequestedSearch(true);
    const QString text = m_boxText;
    if (text.isEmpty()) {
        // Switched off before clearing, because clearSearch() leaves the results flag alone while
        // a search is running.
        setIsSearching(false);
        clearSearch(false);
        return;
    }
    if (m_reader->isPreview()) {
        setIsSearching(false);
        return;
    }
    if (searchesLocally()) {
        searchLocally(text);
        return;
    }
    // Counted together with local searches, so an answer from the service also loses to a local
    // search begun after it.
    const int generation = ++m_searchGeneration;
    ++m_requestsSent;
    core::whenAlive(AccountsRepo::elasticSearch(m_reader->bookToken(), text), this, [this, generation](std::optional<QJsonObject> body) {
        // An answer to an older text never replaces the results of a newer one.
        if (generation != m_searchGeneration)
            return;
        std::optional<records::SearchModel> model;
        if (body) {
            QString error;
            model = records::SearchModel::fromJson(*body, &error);
            if (!model)
                qCInfo(lcReader) << "search answer did not decode:" << error;
        }
        // A failed or undecodable answer ends the search but leaves the earlier results and marks
        // in place.
        if (!model) {
            setIsSearching(false);
            return;
        }
        if (!model->data().isEmpty())
            setHasSearchResults(true);
        createSearchPaginatedData(*model);
    });
}

// Looks up each hit's box among the words of the page's layout and takes the first that fits,
// returning full layout words in hit order. Without a layout the result is empty, so an empty list
// does not prove that the page has no hits.
QVariantList ReaderSearch::matchWords(int page, const QVariantList &hitWords) const
{
    QVariantList found;
    const core::PageLayout *layout = m_reader->layout()->layoutOf(page);
    if (!layout)
        return found;
    for (const QVariant &hit : hitWords) {
        const std::optional<core::WordBox> hitBox = boxOf(hit);
        if (!hitBox)
            continue;
        for (const core::LayoutWord &w : layout->words) {
            if (core::WordHitTest::areWordsTheSame(w.box(), *hitBox)) {
                found.append(w.toVariantMap());
                break;
            }
        }
    }
    return found;
}

void ReaderSearch::searchLocally(const QString &text)
{
    // Raised before the token check, so that a query of spaces also cancels the answer of an
    // earlier search still under way.
    const int generation = ++m_searchGeneration;
    if (core::SearchText::queryTokens(text).isEmpty()) {
        // Nothing to look for (spaces, marks alone): nothing is searched and nothing shows.
        setIsSearching(false);
        clearSearch(true);
        m_searchPagedData.clear();
        m_resultOrder.clear();
        emit searchPagedDataChanged();
        setRequestedSearch(false);
        return;
    }
    ++m_localSearches;
    core::whenAlive(m_local->find(m_reader->bookToken(), text), this, [this, generation](const QList<core::PageHits> &found) {
        if (generation != m_searchGeneration)
            return;
        if (!found.isEmpty())
            setHasSearchResults(true);
        // Built with the same keys as the service's entries, the boundary included, so that
        // showing and matching need not know where a hit came from.
        QList<QVariantMap> entries;
        for (const core::PageHits &page : found) {
            QVariantList words;
            for (const core::IndexedWord &w : page.words) {
                words.append(QVariantMap{{QStringLiteral("id"), w.id},
                                         {QStringLiteral("str"), w.str},
                                         {QStringLiteral("boundary"), QVariantList{w.x0, w.y0, w.x1, w.y1}},
                                         {QStringLiteral("parNumber"), w.parNumber},
                                         {QStringLiteral("wordNumber"), w.wordNumber}});
            }
            entries.append({{kPageIndex, page.pageIndex}, {kPreview, page.preview}, {kWords, words}});
        }
        showEntries(entries);
    });
}

void ReaderSearch::createSearchPaginatedData(const records::SearchModel &model)
{
    QList<core::SearchHit> hits;
    // Every record adds exactly one hit, even without page or preview, because group.hits are
    // positions that are used on model.data() below. Skipping record 0 here would move record 1 to
    // position 0 and fetch the wrong word.
    for (const records::SearchDataModel &d : model.data())
        hits.append({static_cast<int>(d.page_index().value_or(0)), d.preview().value_or(QString())});
    QList<QVariantMap> entries;
    for (const core::SearchPageGroup &group : core::SearchGrouping::byPage(hits)) {
        QVariantList words;
        for (int i : group.hits) {
            const records::WordModelPtr &word = model.data().at(i).word();
            if (word)
                words.append(word->toJson().toVariantMap());
        }
        entries.append({{kPageIndex, group.pageIndex}, {kPreview, group.preview}, {kWords, words}});
    }
    showEntries(entries);
}

void ReaderSearch::showEntries(const QList<QVariantMap> &entries)
{
    clearSearch(true);
    QVariantMap paged;
    m_resultOrder.clear();
    for (QVariantMap entry : entries) {
        const int page = entry.value(kPageIndex).toInt();
        if (page < 0 || page >= m_reader->pagesCount()) {
            // The book has no such page: nothing to show or to go to.
            qCInfo(lcReader) << "a search hit on page" << page << "is outside the book; left out";
            continue;
        }
        const QVariantList matched = matchWords(page, entry.value(kWords).toList());
        if (!matched.isEmpty())
            entry.insert(kWordsX, matched);
        paged.insert(QString::number(page), entry);
        m_resultOrder.append(page);
    }
    m_searchPagedData = paged;
    emit searchPagedDataChanged();
    setHighlightsOnPage(m_reader->pageIndex());
    // The flag drops 100 ms after the results are in; a search started in between has raised the
    // generation, so this timer leaves the flag to it.
    const int generation = m_searchGeneration;
    shell::Timers::instance()->singleShot(100, this, [this, generation] {
        if (generation == m_searchGeneration)
            setIsSearching(false);
    });
}

void ReaderSearch::setHighlightsOnPage(int page)
{
    core::PageLayout *layout = m_reader->layout()->mutableLayoutOf(page);
    const QString key = QString::number(page);
    QSet<int> ids;
    if (m_searchPagedData.contains(key)) {
        QVariantMap entry = m_searchPagedData.value(key).toMap();
        // Matched again because the entry may have been stored before this page had a layout; a
        // match found now is kept in the entry.
        const QVariantList matched = matchWords(page, entry.value(kWords).toList());
        if (!matched.isEmpty()) {
            entry.insert(kWordsX, matched);
            m_searchPagedData.insert(key, entry);
            emit searchPagedDataChanged();
        }
        for (const QVariant &w : entry.value(kWordsX).toList())
            ids.insert(w.toMap().value(QStringLiteral("id")).toInt());
    }
    if (!layout)
        return;
    bool changed = false;
    // Sets the marks to exactly the hit ids, so old ones go too: with hits 5 and 9 and words 3 and
    // 5 marked, 3 goes off, 9 comes on and 5 is left. An unchanged page is not refreshed.
    for (core::LayoutWord &w : layout->words) {
        const bool on = ids.contains(w.id);
        if (w.highlighted != on) {
            w.highlighted = on;
            changed = true;
        }
    }
    if (changed)
        m_reader->layout()->refreshPage(page);
}

// With keepText only the marks go, and the caller replaces or empties the results itself; without
// it the results, both texts and the request flag go too.
void ReaderSearch::clearSearch(bool keepText)
{
    // Answer handlers raise the flag just before showEntries() comes through here, so it must
    // survive while the search still counts as running.
    if (!m_isSearching)
        setHasSearchResults(false);
    if (!keepText) {
        m_searchPagedData.clear();
        m_resultOrder.clear();
        emit searchPagedDataChanged();
        m_boxText.clear();
        m_searchText.clear();
        emit searchTextChanged();
        setRequestedSearch(false);
    }
    const int pages = m_reader->pagesCount();
    for (int page = 0; page < pages; ++page) {
        core::PageLayout *layout = m_reader->layout()->mutableLayoutOf(page);
        if (!layout)
            continue;
        bool changed = false;
        for (core::LayoutWord &w : layout->words) {
            // Selection is lifted only from words that were marked as hits; other selected words
            // stay selected.
            if (w.highlighted) {
                w.highlighted = false;
                w.selected = false;
                changed = true;
            }
        }
        if (changed)
            m_reader->layout()->refreshPage(page);
    }
}

void ReaderSearch::searchText(const QVariantMap &entry)
{
    const int target = entry.value(kPageIndex).toInt();
    // A missing page would read as 0 and jump to the first page, hence the separate contains().
    if (!entry.contains(kPageIndex) || target < 0 || target >= m_reader->pagesCount())
        return;
    m_searchTarget = entry;
    emit searchTargetChanged();
    m_reader->selection()->closeAnnotationBox();
    const int page = entry.value(kPageIndex).toInt();
    m_reader->view()->setToolbarPage(page);
    if (page == m_reader->pageIndex()) {
        letsSearch(page);
    } else {
        emit m_reader->view()->jumpToPage(page);
        // A page laid out before (a neighbour prepared while reading) is not laid out again on
        // arrival: its hits are marked now, as the user asked to see them.
        if (page == m_reader->pageIndex() && m_reader->layout()->isLaidOut(page))
            letsSearch(page);
    }
    m_reader->view()->setSelectedToolbar(QStringLiteral("search"));
}

void ReaderSearch::letsSearch(int page)
{
    if (!m_searchTarget.isEmpty() && m_searchTarget.value(kPageIndex).toInt() == page)
        searchhighlit(m_searchTarget, page);
}

void ReaderSearch::searchhighlit(const QVariantMap &entry, int page)
{
    if (page != m_reader->pageIndex())
        return;
    core::PageLayout *layout = m_reader->layout()->mutableLayoutOf(page);
    const QVariantList words = entry.value(kWords).toList();
    if (!layout || words.isEmpty())
        return;
    const std::optional<core::WordBox> first = boxOf(words.first());
    if (!first)
        return;
    // The paper can be missing; the words are then selected in the layout alone. Words already
    // selected are passed over, so a repeated call does not add them to the paper twice.
    PaperController *paper = m_reader->getPaperController(page);
    for (core::LayoutWord &w : layout->words) {
        if (w.x0 == first->x0 && !w.selected) {
            w.selected = true;
            if (paper)
                paper->addWordModel(w.toVariantMap());
        }
    }
    m_reader->selection()->setSelectionType(QStringLiteral("highlight"));
    m_reader->layout()->refreshPage(page);
}

// Takes the page counted from 0, as text: with 20 pages " 19 " jumps, while "20", "xii" or an
// empty text does nothing.
void ReaderSearch::goToTocPage(const QString &pageText)
{
    bool ok = false;
    const int page = pageText.trimmed().toInt(&ok);
    if (!ok || page < 0 || page >= m_reader->pagesCount())
        return;
    m_reader->view()->setToolbarPage(page);
    emit m_reader->view()->jumpToPage(page);
}

void ReaderSearch::setBookmark(int page, bool on)
{
    if (m_reader->isPreview()) {
        emit previewMessage(QStringLiteral("برای استفاده از امکانات کتابخوان پاگورا لطفا خریداری نمایید"));
        return;
    }
    if (PaperController *paper = m_reader->getPaperController(page))
        paper->setBookmark(on);
    const QString key = QString::number(page);
    const QVariantMap emptyProperties{{QStringLiteral("start"), QVariantList{}},
                                      {QStringLiteral("points"), QVariantList{}},
                                      {QStringLiteral("end"), QVariantList{}}};
    ReaderAnnotations *annotations = m_reader->annotations();
    if (on) {
        // The empty token goes into the map before the add is started, so the bookmark is listed
        // at once; ReaderMenuModel counts an empty text as a bookmark too.
        setBookmarkToken(page, QString());
        // Named to the save itself: an annotation box open meanwhile keeps what it holds.
        annotations->addAnnotationOf(
            {{QStringLiteral("type"), QStringLiteral("bookmark")}, {QStringLiteral("properties"), emptyProperties}});
        return;
    }
    // While its add waits for the service the map holds an empty token; the bookmark itself is
    // held under its temporary token, and removing that one cancels the add.
    QString token = m_bookmarks.value(key).toString();
    if (token.isEmpty()) {
        if (const std::optional<QVariantMap> pending = annotations->bookmarkOnPage(page))
            token = pending->value(QStringLiteral("token")).toString();
    }
    if (token.isEmpty()) {
        removeBookmarkEntry(page);
        return;
    }
    // The map entry stays until the removal reports back, while the paper's mark is already off.
    annotations->removeAnnotationOf({{QStringLiteral("token"), token},
                                     {QStringLiteral("type"), QStringLiteral("bookmark")},
                                     {QStringLiteral("properties"), emptyProperties}},
                                    [this, page](bool) { removeBookmarkEntry(page); });
}

// Differs from setBookmark() only by the case of one letter: this one copies the map's state to
// the page's paper and saves nothing. An entry with an empty token counts as set.
void ReaderSearch::setBookMark(int page)
{
    if (PaperController *paper = m_reader->getPaperController(page))
        paper->setBookmark(m_bookmarks.contains(QString::number(page)));
}

void ReaderSearch::setBookmarks(const QVariantMap &bookmarks)
{
    m_bookmarks = bookmarks;
    emit bookmarksChanged();
}

void ReaderSearch::setBookmarkToken(int page, const QString &token)
{
    m_bookmarks.insert(QString::number(page), token);
    emit bookmarksChanged();
}

void ReaderSearch::removeBookmarkEntry(int page)
{
    // Removing an absent page is silent, so repeated removals cause no needless menu rebuild.
    if (m_bookmarks.remove(QString::number(page)) > 0)
        emit bookmarksChanged();
}

} // namespace pagora::reader
