#include "features/search/SearchController.h"

#include "core/LastingContext.h"
#include "shell/Routing.h"
#include "shell/ShopState.h"
#include "shell/Timers.h"
#include "ui/cpp/CoverGrid.h"

#include <QPointer>

namespace pagora::search {

// A null repository is replaced by a default one, so m_repository is never null. The results model
// is a QObject child and is deleted with the controller.
SearchController::SearchController(std::shared_ptr<SearchRepositoryImp> repository, QObject *parent)
    : Controller(parent)
    , m_repository(repository ? std::move(repository) : std::make_shared<SearchRepositoryImp>())
    , m_results(new SearchResultsModel(this))
{
}

SearchController::~SearchController() = default;

void SearchController::onInit()
{
    // Leaving a settled purchase for the library closes the floating search over it.
    connect(shell::ShopState::instance(), &shell::ShopState::storeSearchCloseRequested, this, &SearchController::closeBar);
}

void SearchController::onClose()
{
    // A pending timer would otherwise start a search after the controller has closed.
    shell::Timers::instance()->cancel(m_debounceId);
    m_debounceId = 0;
}

void SearchController::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    emit textChanged();
    // Each change restarts the wait: changes at 0, 200 and 400 ms lead to one search at 900 ms. An
    // id of 0 stands for no pending timer.
    shell::Timers::instance()->cancel(m_debounceId);
    m_debounceId = shell::Timers::instance()->singleShot(kDebounceMs, this, [this] {
        m_debounceId = 0;
        onQueryChanged(m_text);
    });
}

void SearchController::onQueryChanged(const QString &text)
{
    setQuery(text);
    if (text.isEmpty()) {
        if (m_isOpen)
            closeBar();
        return;
    }
    clearResults();
    // Typing after the bar closed on an empty query opens it again: the answer has a place.
    openBar();
    fastSearch(text);
}

void SearchController::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    emit queryChanged();
    // loadingHeight depends on whether the query is empty, so its readers need a signal here too.
    emit loadingHeightChanged();
}

void SearchController::setSearchState(SearchState state)
{
    if (m_searchState == state)
        return;
    m_searchState = state;
    emit searchStateChanged();
}

// The two flags share one signal and are stored together before it is sent, so a listener never
// sees a half-updated pair.
void SearchController::setPaging(bool isLastPage, bool canLoadMore)
{
    if (m_isLastPage == isLastPage && m_canLoadMore == canLoadMore)
        return;
    m_isLastPage = isLastPage;
    m_canLoadMore = canLoadMore;
    emit pagingChanged();
}

void SearchController::setShowGoTop(bool show)
{
    if (m_showGoTop == show)
        return;
    m_showGoTop = show;
    emit showGoTopChanged();
}

void SearchController::setOpen(bool open)
{
    if (m_isOpen == open)
        return;
    m_isOpen = open;
    emit isOpenChanged();
}

void SearchController::clearResults()
{
    m_results->clear();
    emit loadingHeightChanged();
}

int SearchController::loadingHeight() const
{
    // The conjunction is tested before the conditional: rows or a query alone are enough for 50.
    return m_results->count() == 0 && m_query.isEmpty() ? 0 : 50;
}

void SearchController::setWindowWidth(double width)
{
    if (qFuzzyCompare(m_windowWidth, width))
        return;
    m_windowWidth = width;
    // The column count and row height are computed from the width and announce their changes
    // through this same signal.
    emit windowWidthChanged();
}

int SearchController::columnsFor(double windowWidth)
{
    return ui::coverColumns(windowWidth);
}

double SearchController::rowHeightFor(double windowWidth)
{
    const int n = columnsFor(windowWidth);
    // A width of 680 with 4 columns gives 680 / 4 - 20 = 150; with 8 columns it gives 680 / 8 + 10
    // = 95.
    return n > 5 ? windowWidth / n + 10 : windowWidth / n - 20;
}

int SearchController::columns() const
{
    return columnsFor(m_windowWidth);
}

double SearchController::rowHeight() const
{
    return rowHeightFor(m_windowWidth);
}

void SearchController::openBar()
{
    setOpen(true);
}

void SearchController::closeBar()
{
    shell::Timers::instance()->cancel(m_debounceId);
    m_debounceId = 0;
    // An answer still on its way belongs to a search that is over.
    ++m_generation;
    setOpen(false);
    if (!m_text.isEmpty()) {
        m_text.clear();
        emit textChanged();
    }
    setQuery(QString());
    clearResults();
    setPaging(false, true);
    setShowGoTop(false);
    m_lastScrollOffset = 0;
    // Opened again, the panel starts empty, not with the last search's "not found".
    setSearchState(Loading);
}

void SearchController::clearQuery()
{
    closeBar();
}

void SearchController::setSearchFocus(bool focused)
{
    if (m_hasFocus == focused)
        return;
    m_hasFocus = focused;
    emit hasFocusChanged();
    // The focus coming back by itself (the window active again, the home screen shown again)
    // opens nothing: the bar opens when the user presses the field or types.
    if (focused)
        return;
    closeBar();
}

QFuture<void> SearchController::fastSearch(const QString &query)
{
    m_lastQuerySent = query;
    // The number is raised before it is captured below. If "ab" is search 1 and "abc" search 2, a
    // late answer to 1 no longer matches and is dropped; the number also separates two searches
    // for the same words.
    ++m_generation;
    m_results->setQuery(query);
    setSearchState(Loading);
    m_currentPage = 1;
    setPaging(false, true);
    const int generation = m_generation;
    // The continuation runs in a context other than this controller, so it may run after the
    // controller is destroyed; the guard then reads as null.
    QPointer<SearchController> guard(this);
    return m_repository->fastSearch(query).then(
        core::lastingContext(), [guard, query, generation](const net::Result<records::SearchBookModel> &result) {
            SearchController *self = guard.data();
            // Several first pages may be on their way while the user types: only the answer to
            // the newest query counts, for the results and for the paging flags alike.
            if (!self || self->isClosed() || generation != self->m_generation || query != self->m_lastQuerySent)
                return;
            if (!result.isOk()) {
                self->clearResults();
                self->setSearchState(Error);
                return;
            }
            const records::SearchBookModel &page = result.value();
            self->setPaging(page.pagination().isLastPage(), self->m_canLoadMore);
            // The bar may have closed while the answer was under way; its books are then discarded
            // and the state becomes Empty.
            if (!self->m_isOpen) {
                self->clearResults();
            } else if (!page.data().isEmpty()) {
                self->m_results->append(page.data());
                self->m_pagePath = page.pagination().path.value_or(QString());
                emit self->loadingHeightChanged();
                self->setSearchState(Success);
                return;
            } else {
                self->clearResults();
            }
            self->setSearchState(Empty);
        });
}

QFuture<void> SearchController::paginationRequest()
{
    // An empty path means no first page has supplied an address to continue from.
    if (m_isLastPage || m_pagePath.isEmpty())
        return QtFuture::makeReadyFuture();
    const int generation = m_generation;
    // The counter itself moves only when the page arrives, so a failed request leaves it in place.
    // The first call asks for page 2.
    const int page = m_currentPage + 1;
    QPointer<SearchController> guard(this);
    return m_repository->fastSearchPagination(m_pagePath, m_lastQuerySent, page)
        .then(core::lastingContext(), [guard, generation](const net::Result<records::SearchBookModel> &result) {
            SearchController *self = guard.data();
            // A page of a search that has been replaced meanwhile belongs to other results.
            if (!self || self->isClosed() || generation != self->m_generation)
                return;
            // A failed page stops paging until the next search (can-load-more stays false).
            if (!result.isOk())
                return;
            const records::SearchBookModel &answer = result.value();
            // A page without books ends the paging as well: asking for the next one would only
            // bring more of nothing.
            const bool last = answer.pagination().isLastPage() || answer.data().isEmpty();
            self->m_results->append(answer.data());
            ++self->m_currentPage;
            // Once set, the last-page flag survives later answers, and loading is allowed again
            // only after the rows are in.
            self->setPaging(self->m_isLastPage || last, true);
        });
}

void SearchController::scrollListener(double offset, double maxOffset, bool inRange)
{
    if (!m_hasFocus)
        emit focusRequested();
    // Near the top or moving down hides the button, and moving up shows it: from 500 to 450 shows
    // it, but from 120 to 80 hides it because 80 is under 100.
    if (inRange && (offset < 100 || offset >= m_lastScrollOffset)) {
        m_lastScrollOffset = offset;
        setShowGoTop(false);
    } else if (inRange && offset < m_lastScrollOffset) {
        m_lastScrollOffset = offset;
        setShowGoTop(true);
    }
    // With a largest offset of 2000, loading starts from 1700. The load flag is lowered before the
    // request so that further scroll events cannot ask for the same page twice.
    if (inRange && offset + 300 >= maxOffset && m_canLoadMore) {
        m_lastScrollOffset = offset;
        setPaging(m_isLastPage, false);
        paginationRequest();
    }
}

void SearchController::goToTop()
{
    emit scrollToTopRequested();
}

void SearchController::openBook(const QString &token)
{
    if (!token.isEmpty())
        shell::pgPushNamed(QStringLiteral("/BooksPageScreen"), {{QStringLiteral("token"), token}});
}

} // namespace pagora::search
