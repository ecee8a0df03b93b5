#pragma once

#include "core/layout/LayoutWord.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace pagora::core {

// One word of a stored book as the search index keeps it.
struct IndexedWord
{
    QString token; // SearchText::normalize of str, never empty
    QString str;   // as printed
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
    int parNumber = -1;
    int wordNumber = -1;
    int id = 0;

    bool operator==(const IndexedWord &) const = default;
};

// The searchable words of one page in reading order.
struct IndexedPage
{
    int pageIndex = 0;
    QList<IndexedWord> words;

    bool operator==(const IndexedPage &) const = default;
};

// What a query found on one page.
struct PageHits
{
    int pageIndex = 0;
    // The first match with a few words around it, its words marked as the search service marks
    // them ("… <em>word</em> <em>word</em> …").
    QString preview;
    // The words of every match on the page, each once, in the order they were found.
    QList<IndexedWord> words;
    int matches = 0;
};

// The words of a book, searchable offline: a phrase of several words is found where its words
// follow each other in reading order, across line breaks; the last word of the query may be the
// start of a longer word (a query is matched as it is being typed). Immutable once built, so one
// index can be searched from several threads.
class BookTextIndex
{
public:
    // A query that finds more than this stops there (a one-letter query in a 300-page book).
    static constexpr int kMaxMatches = 2000;
    // Words shown on each side of a match in its preview.
    static constexpr int kPreviewContext = 6;

    // The page's words in reading order (ReadingOrder), without those that have nothing to search.
    static IndexedPage indexPage(int pageIndex, const QList<QList<LayoutSourceWord>> &elements);

    BookTextIndex() = default;
    // Pages may come in any order; of a page index given twice the later page is kept.
    explicit BookTextIndex(QList<IndexedPage> pages);

    // Pages in ascending page index.
    const QList<IndexedPage> &pages() const { return m_pages; }
    int wordCount() const;

    // Pages with matches in ascending page index; no words (empty, blank) finds nothing.
    QList<PageHits> search(const QString &query, int maxMatches = kMaxMatches) const;

    // A compact form for storing; fromBytes gives nothing for bytes it did not write.
    QByteArray toBytes() const;
    static std::optional<BookTextIndex> fromBytes(const QByteArray &bytes);

private:
    struct Position
    {
        int page = 0; // index into m_pages
        int word = 0;
    };
    void rebuildPostings();
    static QString previewOf(const IndexedPage &page, int first, int count);

    QList<IndexedPage> m_pages;
    QHash<QString, QList<Position>> m_postings;
};

} // namespace pagora::core
