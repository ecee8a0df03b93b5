/*
 * Finds a phrase in the pages of one book and returns a slice of the hits with marked previews.
 * search() gets the book from load(), which reads the page files on first use and then serves the
 * copy held in memory under a mutex. Both the page words and the query go through fold(), so
 * differences in spelling and case do not prevent a match. Matching works on the word lists, while
 * preview() first looks in the plain page text and falls back to the words around the hit.
 */
#include "lib/BookSearchIndex.h"

#include "lib/Catalogue.h"

#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>

namespace pagora::store {

// Every kept character gives exactly one output character, so positions ends up as long as the
// result. For kaf, a vowel mark and teh, the result has two characters and positions holds 0 and
// 2.
QString BookSearchIndex::fold(const QString &text, QList<int> *positions)
{
    QString out;
    out.reserve(text.size());
    if (positions)
        positions->clear();
    for (int i = 0; i < text.size(); ++i) {
        QChar c = text.at(i);
        // The same letter can be typed with an Arabic or a Persian code point; both are brought to
        // the Persian one so that they compare equal.
        switch (c.unicode()) {
        case 0x064A: // Arabic yeh
        case 0x0649:
            c = QChar(0x06CC);
            break;
        case 0x0643: // Arabic kaf
            c = QChar(0x06A9);
            break;
        case 0x200C: // zero-width non-joiner
            c = QChar(u' ');
            break;
        default:
            break;
        }
        // Dropping a mark shifts all later indexes, which is why positions records the original
        // index i.
        if (c.unicode() >= 0x064B && c.unicode() <= 0x0652) // short vowels
            continue;
        out.append(c.toLower());
        if (positions)
            positions->append(i);
    }
    return out;
}

static QJsonObject readJson(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// The mutex guards only the map, not the slow file reading. Two threads may therefore build the
// same book at once; the later insert replaces the earlier one, and the shared pointer keeps the
// replaced copy alive for its user. Returns null for a token the catalogue does not list.
std::shared_ptr<const BookSearchIndex::Book> BookSearchIndex::load(const QString &token)
{
    {
        std::lock_guard lock(m_mutex);
        if (auto it = m_books.constFind(token); it != m_books.constEnd())
            return *it;
    }
    const CatalogueBook *info = m_catalogue.book(token);
    if (!info)
        return nullptr;
    auto book = std::make_shared<Book>();
    QHash<int, QString> texts;
    QFile textFile(m_catalogue.textFile(token));
    if (textFile.open(QIODevice::ReadOnly)) {
        const QJsonArray list = QJsonDocument::fromJson(textFile.readAll()).array();
        for (const QJsonValue &v : list)
            texts.insert(v.toObject().value(QLatin1String("page")).toInt(),
                         v.toObject().value(QLatin1String("text")).toString());
    }
    // A page is appended even when its document cannot be read, so the index in the list stays
    // equal to the page number.
    for (int p = 0; p < info->pages; ++p) {
        PageWords page;
        const QJsonObject doc = readJson(m_catalogue.pageFile(token, p));
        for (const QJsonValue &element : doc.value(QLatin1String("elements_v2")).toArray()) {
            for (const QJsonValue &w : element.toObject().value(QLatin1String("words")).toArray()) {
                page.words.append(w.toObject());
                // words and folded grow together: search() matches on one and takes the hit from
                // the other by the same index.
                page.folded.append(fold(w.toObject().value(QLatin1String("str")).toString()));
            }
        }
        page.text = texts.value(p);
        // Without plain text for the page, its words joined by spaces take its place, so preview()
        // has something to search.
        if (page.text.isEmpty()) {
            QStringList parts;
            for (const QJsonObject &w : std::as_const(page.words))
                parts << w.value(QLatin1String("str")).toString();
            page.text = parts.join(u' ');
        }
        book->pages.append(page);
    }
    std::lock_guard lock(m_mutex);
    m_books.insert(token, book);
    return book;
}

static QString escapeHtml(const QString &text)
{
    return text.toHtmlEscaped();
}

QString BookSearchIndex::preview(const PageWords &page, int wordIndex, int wordCount, const QString &query,
                                 int occurrence)
{
    // Prefer the page text around the place of this hit (the n-th time the query occurs on the
    // page); mark it with <em>.
    QList<int> positions;
    const QString folded = fold(page.text, &positions);
    const QString needle = fold(query);
    // occurrence counts from 0, so 2 means the third place. If the text has fewer places, or none,
    // found ends at -1 and the word window below is used.
    int found = needle.isEmpty() ? -1 : folded.indexOf(needle);
    for (int n = 0; n < occurrence && found >= 0; ++n)
        found = folded.indexOf(needle, found + 1);
    if (found >= 0) {
        // Back to the original text, so that removed vowel marks do not shift the mark.
        const int at = positions.at(found);
        // The end comes from the last matched character. With found 4 and a needle of 3, the
        // folded index 6 is looked up; if that is 8 in the original, the mark ends before 9.
        const int end = positions.at(found + needle.size() - 1) + 1;
        const int from = qMax(0, at - 60);
        const int to = qMin(int(page.text.size()), end + 60);
        // Each piece is escaped before the tags are added, so the <em> pair is the only markup in
        // the preview.
        return (from > 0 ? QStringLiteral("… ") : QString()) + escapeHtml(page.text.mid(from, at - from))
               + QStringLiteral("<em>") + escapeHtml(page.text.mid(at, end - at)) + QStringLiteral("</em>")
               + escapeHtml(page.text.mid(end, to - end)) + (to < page.text.size() ? QStringLiteral(" …") : QString());
    }
    QStringList parts;
    // Up to 8 words on each side: a hit of 2 words at index 3 shows words 0 to 12, if the page has
    // that many.
    const int from = qMax(0, wordIndex - 8);
    const int to = qMin(int(page.words.size()), wordIndex + wordCount + 8);
    for (int i = from; i < to; ++i) {
        const QString str = escapeHtml(page.words.at(i).value(QLatin1String("str")).toString());
        const bool hit = i >= wordIndex && i < wordIndex + wordCount;
        parts << (hit ? QStringLiteral("<em>") + str + QStringLiteral("</em>") : str);
    }
    return parts.join(u' ');
}

QList<BookSearchIndex::Hit> BookSearchIndex::search(const QString &token, const QString &query, int from, int count,
                                                    int *total)
{
    QList<Hit> hits;
    *total = 0;
    const auto book = load(token);
    if (!book)
        return hits;
    static const QRegularExpression space(QStringLiteral("\\s+"));
    const QStringList terms = fold(query).split(space, Qt::SkipEmptyParts);
    if (terms.isEmpty())
        return hits;
    for (int p = 0; p < book->pages.size(); ++p) {
        const PageWords &page = book->pages.at(p);
        int onPage = 0;
        // The terms must match consecutive words of one page, each as a part of its word: "book
        // store" hits "bookcase stores". The bound keeps i + t inside the list and also skips
        // pages with fewer words than terms.
        for (int i = 0; i + terms.size() <= page.folded.size(); ++i) {
            bool match = true;
            for (int t = 0; t < terms.size() && match; ++t)
                match = page.folded.at(i + t).contains(terms.at(t));
            if (!match)
                continue;
            // Previews are made only for the hits that are sent.
            if (*total >= from && *total < from + count)
                hits.append({p, page.words.at(i), preview(page, i, int(terms.size()), query.trimmed(), onPage)});
            // Hits outside the requested range are counted too, so the scan runs to the last page.
            // With from 10 and count 5, hits 10 to 14 get previews.
            ++*total;
            ++onPage;
        }
    }
    return hits;
}

} // namespace pagora::store
