#pragma once

#include "features/search/SearchRepositoryImp.h"
#include "features/search/SearchResultsModel.h"
#include "shell/Controller.h"

#include <QFuture>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace pagora::search {

// The floating store search of the home screen: the bar (open or closed), the query typed into
// it, the result pages and the state of the panel under it. Typing is debounced; only the answer
// to the newest query fills the results, and pages are fetched one at a time as the list nears
// its end.
class SearchController : public pagora::shell::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its route")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString query READ query NOTIFY queryChanged)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)
    Q_PROPERTY(bool hasFocus READ hasFocus NOTIFY hasFocusChanged)
    Q_PROPERTY(bool titleVisible READ titleVisible NOTIFY hasFocusChanged)
    Q_PROPERTY(SearchState searchState READ searchState NOTIFY searchStateChanged)
    Q_PROPERTY(pagora::search::SearchResultsModel *results READ results CONSTANT)
    Q_PROPERTY(bool isLastPage READ isLastPage NOTIFY pagingChanged)
    Q_PROPERTY(bool canLoadMore READ canLoadMore NOTIFY pagingChanged)
    Q_PROPERTY(bool showGoTop READ showGoTop NOTIFY showGoTopChanged)
    // The loading strip's height: 50, or 0 while there are neither results nor a query.
    Q_PROPERTY(int loadingHeight READ loadingHeight NOTIFY loadingHeightChanged)
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY windowWidthChanged)
    Q_PROPERTY(int columns READ columns NOTIFY windowWidthChanged)
    Q_PROPERTY(double rowHeight READ rowHeight NOTIFY windowWidthChanged)

public:
    enum SearchState { Loading, Success, Empty, Error };
    Q_ENUM(SearchState)

    static constexpr int kDebounceMs = 500;
    static constexpr int kPageSize = 12;

    explicit SearchController(std::shared_ptr<SearchRepositoryImp> repository = {}, QObject *parent = nullptr);
    ~SearchController() override;

    void onInit() override;
    void onClose() override;

    QString text() const { return m_text; }
    // What the field holds now; the search reacts 500 ms after the last change.
    void setText(const QString &text);
    QString query() const { return m_query; }
    QString lastQuerySent() const { return m_lastQuerySent; }
    bool isOpen() const { return m_isOpen; }
    bool hasFocus() const { return m_hasFocus; }
    bool titleVisible() const { return !m_hasFocus; }
    SearchState searchState() const { return m_searchState; }
    SearchResultsModel *results() const { return m_results; }
    bool isLastPage() const { return m_isLastPage; }
    bool canLoadMore() const { return m_canLoadMore; }
    int currentPage() const { return m_currentPage; }
    QString pagePath() const { return m_pagePath; }
    bool showGoTop() const { return m_showGoTop; }
    int loadingHeight() const;
    double windowWidth() const { return m_windowWidth; }
    void setWindowWidth(double width);
    int columns() const;
    double rowHeight() const;

    // The cover tile's column count and the result row's height for a window this wide.
    static int columnsFor(double windowWidth);
    static double rowHeightFor(double windowWidth);

    // The field was pressed.
    Q_INVOKABLE void openBar();
    // Closing clears the query, the results and the panel's state.
    Q_INVOKABLE void closeBar();
    // The clear button: the field empties and the results close at once, the field keeps the focus.
    Q_INVOKABLE void clearQuery();
    Q_INVOKABLE void setSearchFocus(bool focused);

    // Starts a new search: page 1, and only this query's answer will count.
    QFuture<void> fastSearch(const QString &query);
    // Appends the next page unless the last one is in.
    QFuture<void> paginationRequest();
    // Every scroll of the result list: `offset` its position, `maxOffset` the largest position,
    // `inRange` false while over-scrolled.
    Q_INVOKABLE void scrollListener(double offset, double maxOffset, bool inRange);
    // The go-to-top button was pressed.
    Q_INVOKABLE void goToTop();
    // A result row, its cover or its title: the book's page.
    Q_INVOKABLE void openBook(const QString &token);

    static QString getAuthorsList(const QStringList &authors) { return authors.join(QStringLiteral(", ")); }

signals:
    void textChanged();
    void queryChanged();
    void isOpenChanged();
    void hasFocusChanged();
    void searchStateChanged();
    void pagingChanged();
    void showGoTopChanged();
    void loadingHeightChanged();
    void windowWidthChanged();
    // The field should take the keyboard focus again.
    void focusRequested();
    // The result list should scroll back to its top.
    void scrollToTopRequested();

private:
    void onQueryChanged(const QString &text);
    void setQuery(const QString &query);
    void setSearchState(SearchState state);
    void setPaging(bool isLastPage, bool canLoadMore);
    void setShowGoTop(bool show);
    void setOpen(bool open);
    void clearResults();

    std::shared_ptr<SearchRepositoryImp> m_repository;
    SearchResultsModel *m_results;
    QString m_text;
    QString m_query;
    QString m_lastQuerySent;
    // Counts new searches: a page answer that belongs to an older search is dropped.
    int m_generation = 0;
    int m_debounceId = 0;
    bool m_isOpen = false;
    bool m_hasFocus = false;
    SearchState m_searchState = Loading;
    bool m_isLastPage = false;
    bool m_canLoadMore = true;
    int m_currentPage = 1;
    QString m_pagePath;
    double m_lastScrollOffset = 0;
    bool m_showGoTop = false;
    double m_windowWidth = 680;
};

} // namespace pagora::search
