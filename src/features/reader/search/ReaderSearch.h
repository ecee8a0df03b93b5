#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QVariantList>
#include <QVariantMap>

namespace pagora::records {
class SearchModel;
}

namespace pagora::core {
struct PageHits;
}

namespace pagora::reader {

class LocalBookSearch;
class ReaderController;

// In-book search (asked of the service, grouped by page, marked on laid-out words), the table of
// contents jump, and page bookmarks. A book whose pages are all stored, or any book while the
// service cannot be reached, is searched in its own stored words instead (LocalBookSearch); the
// results take the same form and are shown and marked the same way.
class ReaderSearch : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the reader route")
    Q_PROPERTY(QString searchText READ searchText NOTIFY searchTextChanged)
    Q_PROPERTY(QString searchBoxText READ searchBoxText NOTIFY searchTextChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY isSearchingChanged)
    Q_PROPERTY(bool hasSearchResults READ hasSearchResults NOTIFY hasSearchResultsChanged)
    Q_PROPERTY(bool requestedSearch READ requestedSearch NOTIFY requestedSearchChanged)
    Q_PROPERTY(QVariantMap searchPagedData READ searchPagedData NOTIFY searchPagedDataChanged)
    Q_PROPERTY(QVariantList searchResults READ searchResults NOTIFY searchPagedDataChanged)
    Q_PROPERTY(QVariantMap searchTarget READ searchTarget NOTIFY searchTargetChanged)
    Q_PROPERTY(QVariantMap bookmarks READ bookmarks NOTIFY bookmarksChanged)

public:
    static constexpr int kDebounceMs = 600;

    explicit ReaderSearch(ReaderController *reader);

    QString searchText() const { return m_searchText; }
    QString searchBoxText() const { return m_boxText; }
    bool isSearching() const { return m_isSearching; }
    bool hasSearchResults() const { return m_hasSearchResults; }
    bool requestedSearch() const { return m_requestedSearch; }
    QVariantMap searchPagedData() const { return m_searchPagedData; }
    // The same entries in the order their pages first appear in the answer.
    QVariantList searchResults() const;
    QVariantMap searchTarget() const { return m_searchTarget; }
    QVariantMap bookmarks() const { return m_bookmarks; }
    int requestsSent() const { return m_requestsSent; }
    // Searches run in the stored words of the book (tests).
    int localSearches() const { return m_localSearches; }
    // Whether a search now looks in the stored words rather than asking the service.
    bool searchesLocally() const;
    LocalBookSearch *localSearch() const { return m_local; }

    Q_INVOKABLE void setSearchText(const QString &text);
    // Searches for the box's text now (the magnifier, Enter), not after the typing pause.
    Q_INVOKABLE void elasticSearch();
    void createSearchPaginatedData(const records::SearchModel &model);
    void setHighlightsOnPage(int page);
    Q_INVOKABLE void clearSearch(bool keepText);
    // Goes to a result entry. Not callable from QML under this name: the property searchText
    // hides it there; screens go through ReaderToolbar::searchResultChosen.
    void searchText(const QVariantMap &entry);
    void letsSearch(int page);
    void searchhighlit(const QVariantMap &entry, int page);
    // Goes to a contents entry (its page text is the zero-based page index).
    Q_INVOKABLE void goToTocPage(const QString &pageText);

    Q_INVOKABLE void setBookmark(int page, bool on);
    void setBookMark(int page);
    void setBookmarks(const QVariantMap &bookmarks);
    // Empty token: the bookmark is being saved (or was just removed on the service).
    void setBookmarkToken(int page, const QString &token);
    void removeBookmarkEntry(int page);

signals:
    void searchTextChanged();
    void isSearchingChanged();
    void hasSearchResultsChanged();
    void requestedSearchChanged();
    void searchPagedDataChanged();
    void searchTargetChanged();
    void bookmarksChanged();
    // The preview cannot use reader tools; the screen shows this on a red background.
    void previewMessage(const QString &text);

private:
    void setIsSearching(bool searching);
    void setHasSearchResults(bool has);
    void setRequestedSearch(bool requested);
    QVariantList matchWords(int page, const QVariantList &hitWords) const;
    void searchLocally(const QString &text);
    // Shows result entries ("page_index", "preview", "words") grouped by page, in their order.
    void showEntries(const QList<QVariantMap> &entries);

    ReaderController *m_reader;
    QString m_searchText;
    QString m_boxText;
    int m_searchTimer = 0;
    bool m_isSearching = false;
    bool m_hasSearchResults = false;
    bool m_requestedSearch = false;
    QVariantMap m_searchPagedData;
    QList<int> m_resultOrder;
    QVariantMap m_searchTarget;
    QVariantMap m_bookmarks;
    int m_requestsSent = 0;
    int m_localSearches = 0;
    LocalBookSearch *m_local;
    int m_searchGeneration = 0;
};

} // namespace pagora::reader
