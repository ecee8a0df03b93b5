/*
 * Builds a searchable index of a book's words and saves or restores it as bytes. Each page's words
 * are stored in reading order with a normalized token, and the postings map each token to its
 * places as positions in the page and word lists. Those positions hold only while the lists stay
 * unchanged, so the postings must be rebuilt after any change to the pages. A search takes
 * candidate starts from the postings, checks the following words on the page and groups the
 * matches by page.
 */
#include "core/search/BookTextIndex.h"

#include "core/layout/ReadingOrder.h"
#include "core/search/SearchText.h"

#include <QDataStream>
#include <QIODevice>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace pagora::core {

namespace {
constexpr quint32 kMagic = 0x50475358; // "PGSX"
// Written after the magic number and compared on reading, so a change to the fields or their order
// needs a new value here, or older data would be misread.
constexpr quint32 kFormat = 1;

// Characters that would read as the preview's own markers.
QString plain(const QString &text)
{
    QString out = text;
    out.remove(QLatin1Char('<'));
    out.remove(QLatin1Char('>'));
    return out;
}
} // namespace

IndexedPage BookTextIndex::indexPage(int pageIndex, const QList<QList<LayoutSourceWord>> &elements)
{
    IndexedPage page;
    page.pageIndex = pageIndex;
    for (const LayoutWord &w : ReadingOrder::pageWords(elements)) {
        IndexedWord word;
        word.token = SearchText::normalize(w.str);
        // A word with an empty token takes no place in the page, so its two neighbours become
        // adjacent and a phrase can match across it.
        if (word.token.isEmpty())
            continue;
        word.str = w.str;
        word.x0 = w.x0;
        word.y0 = w.y0;
        word.x1 = w.x1;
        word.y1 = w.y1;
        word.parNumber = w.parNumber;
        word.wordNumber = w.wordNumber;
        word.id = w.id;
        page.words.append(word);
    }
    return page;
}

BookTextIndex::BookTextIndex(QList<IndexedPage> pages)
{
    // The map sorts the pages by page index and keeps the last one given for a repeated index.
    // Search results come out in page order because of this.
    QMap<int, IndexedPage> byIndex;
    for (IndexedPage &page : pages)
        byIndex.insert(page.pageIndex, std::move(page));
    m_pages = byIndex.values();
    rebuildPostings();
}

void BookTextIndex::rebuildPostings()
{
    m_postings.clear();
    for (int p = 0; p < m_pages.size(); ++p) {
        const QList<IndexedWord> &words = m_pages.at(p).words;
        // Pages and words are visited in ascending order, so the list of each token is already
        // sorted.
        for (int w = 0; w < words.size(); ++w)
            m_postings[words.at(w).token].append(Position{p, w});
    }
}

int BookTextIndex::wordCount() const
{
    int count = 0;
    for (const IndexedPage &page : m_pages)
        count += static_cast<int>(page.words.size());
    return count;
}

QString BookTextIndex::previewOf(const IndexedPage &page, int first, int count)
{
    // The context is cut off at the page's ends, so a match on the first word has nothing before
    // it.
    const int from = std::max(0, first - kPreviewContext);
    const int to = std::min(static_cast<int>(page.words.size()), first + count + kPreviewContext);
    QStringList parts;
    for (int i = from; i < to; ++i) {
        const QString word = plain(page.words.at(i).str);
        if (i >= first && i < first + count)
            parts.append(QStringLiteral("<em>") + word + QStringLiteral("</em>"));
        else
            parts.append(word);
    }
    return parts.join(QLatin1Char(' '));
}

QList<PageHits> BookTextIndex::search(const QString &query, int maxMatches) const
{
    const QStringList tokens = SearchText::queryTokens(query);
    if (tokens.isEmpty() || maxMatches <= 0)
        return {};
    const int n = static_cast<int>(tokens.size());

    // Where a match may start: the first word exactly, or (a one-word query) any word it begins.
    QList<Position> starts;
    if (n == 1) {
        // A prefix can match many tokens, so this walks all distinct tokens of the book instead of
        // looking one up.
        for (auto it = m_postings.cbegin(); it != m_postings.cend(); ++it) {
            if (it.key().startsWith(tokens.first()))
                starts.append(it.value());
        }
    } else {
        starts = m_postings.value(tokens.first());
    }
    // Prefix starts are collected token by token and so mix pages. The grouping below opens a new
    // entry whenever the page changes, so without this sort a page could be listed twice.
    std::sort(starts.begin(), starts.end(), [](const Position &a, const Position &b) {
        return a.page != b.page ? a.page < b.page : a.word < b.word;
    });

    QList<PageHits> result;
    int matches = 0;
    int lastPage = -1;
    QSet<int> marked; // word positions of the current page already listed
    for (const Position &start : starts) {
        const IndexedPage &page = m_pages.at(start.page);
        // The phrase would run past the end of the page; matches do not continue on the next page.
        if (start.word + n > page.words.size())
            continue;
        bool same = true;
        for (int k = 1; k < n && same; ++k) {
            const QString &token = page.words.at(start.word + k).token;
            // Only the last query word may be a prefix: "red ca" finds "red cat", while "re cat"
            // does not.
            same = (k == n - 1) ? token.startsWith(tokens.at(k)) : token == tokens.at(k);
        }
        if (!same)
            continue;
        // The preview is made once per page, around its first match; later matches on the page add
        // only words and a count.
        if (start.page != lastPage) {
            PageHits hits;
            hits.pageIndex = page.pageIndex;
            hits.preview = previewOf(page, start.word, n);
            result.append(hits);
            lastPage = start.page;
            marked.clear();
        }
        PageHits &hits = result.last();
        for (int k = 0; k < n; ++k) {
            // Matches can overlap: "a a" in the text "a a a" matches at 0 and 1, which counts two
            // matches but lists three words, not four.
            if (!marked.contains(start.word + k)) {
                marked.insert(start.word + k);
                hits.words.append(page.words.at(start.word + k));
            }
        }
        ++hits.matches;
        // The limit covers the whole book, so the count of the last page listed may be lower than
        // its real number of matches.
        if (++matches >= maxMatches)
            break;
    }
    return result;
}

QByteArray BookTextIndex::toBytes() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Fixes the encoding of strings and numbers whatever Qt release runs; reading must set the
    // same version.
    out.setVersion(QDataStream::Qt_6_0);
    out << kMagic << kFormat << quint32(m_pages.size());
    for (const IndexedPage &page : m_pages) {
        out << qint32(page.pageIndex) << quint32(page.words.size());
        // The order and integer widths here must match the reads in fromBytes. The postings are
        // not written, as they can be derived from the words.
        for (const IndexedWord &w : page.words)
            out << w.token << w.str << w.x0 << w.y0 << w.x1 << w.y1 << qint32(w.parNumber) << qint32(w.wordNumber)
                << qint32(w.id);
    }
    return bytes;
}

std::optional<BookTextIndex> BookTextIndex::fromBytes(const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint32 format = 0;
    quint32 pageCount = 0;
    in >> magic >> format >> pageCount;
    if (in.status() != QDataStream::Ok || magic != kMagic || format != kFormat)
        return std::nullopt;
    QList<IndexedPage> pages;
    for (quint32 p = 0; p < pageCount; ++p) {
        IndexedPage page;
        qint32 pageIndex = 0;
        quint32 wordCount = 0;
        in >> pageIndex >> wordCount;
        // Every word takes more than 40 bytes; a count the rest cannot hold is damage.
        if (in.status() != QDataStream::Ok || wordCount > quint32(bytes.size() / 40 + 1))
            return std::nullopt;
        page.pageIndex = pageIndex;
        page.words.reserve(wordCount);
        for (quint32 i = 0; i < wordCount; ++i) {
            IndexedWord w;
            qint32 par = 0;
            qint32 number = 0;
            qint32 id = 0;
            in >> w.token >> w.str >> w.x0 >> w.y0 >> w.x1 >> w.y1 >> par >> number >> id;
            // Indexing never stores an empty token, so one found here means damaged data, and the
            // whole index is refused instead of loaded in part.
            if (in.status() != QDataStream::Ok || w.token.isEmpty())
                return std::nullopt;
            w.parNumber = par;
            w.wordNumber = number;
            w.id = id;
            page.words.append(w);
        }
        pages.append(page);
    }
    // Bytes left over after the last page mean the counts do not fit the data.
    if (!in.atEnd())
        return std::nullopt;
    // The constructor sorts the pages again and rebuilds the postings.
    return BookTextIndex(std::move(pages));
}

} // namespace pagora::core
