/*
 * Serves the catalogue's JSON files and rewrites those of one chosen book into alternative shapes.
 * The constructor picks that book and its page count; answer() reads a file, strips the base
 * placeholder and, for that book, passes the bytes through reshaped() and keeps the result. The
 * helpers work on Qt JSON values, which are copies, so each changed word, element and page has to
 * be written back into its parent. Only the cache changes after construction, and the mutex guards
 * just that.
 */
#include "lib/DemoForms.h"

#include "lib/Catalogue.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace pagora::store {

namespace {

// A numeric page such as 12 becomes "12"; an entry whose page is not a number keeps it unchanged.
QJsonArray tocAsTexts(const QJsonArray &toc)
{
    QJsonArray out;
    for (const QJsonValue &v : toc) {
        QJsonObject entry = v.toObject();
        const QJsonValue page = entry.value(QLatin1String("page"));
        if (page.isDouble())
            entry.insert(QStringLiteral("page"), QString::number(page.toInteger()));
        out.append(entry);
    }
    return out;
}

// Replaces one of the four numbers x0, y0, x1, y1; a boundary of another length is returned as it
// is.
QJsonArray boundaryWith(const QJsonValue &boundary, int index, double value)
{
    QJsonArray b = boundary.toArray();
    if (b.size() == 4)
        b.replace(index, value);
    return b;
}

// The last word of every element with x0 and x1 swapped; on the last page also the two words
// at the page's edges.
QJsonObject reshapedPage(QJsonObject page, bool lastPage)
{
    QJsonArray elements = page.value(QLatin1String("elements_v2")).toArray();
    if (elements.isEmpty())
        return page;
    // Elements without words are skipped, so these end up as the outermost elements that do have
    // words, or stay -1 when there are none.
    int firstWithWords = -1;
    int lastWithWords = -1;
    for (int e = 0; e < elements.size(); ++e) {
        QJsonObject element = elements.at(e).toObject();
        QJsonArray words = element.value(QLatin1String("words")).toArray();
        if (words.isEmpty())
            continue;
        if (firstWithWords < 0)
            firstWithWords = e;
        lastWithWords = e;
        QJsonObject last = words.last().toObject();
        const QJsonArray b = last.value(QLatin1String("boundary")).toArray();
        // For example [0.2, 0.1, 0.4, 0.15] becomes [0.4, 0.1, 0.2, 0.15]; the y values keep their
        // places.
        if (b.size() == 4)
            last.insert(QStringLiteral("boundary"), QJsonArray{b.at(2), b.at(1), b.at(0), b.at(3)});
        words.replace(words.size() - 1, last);
        element.insert(QStringLiteral("words"), words);
        elements.replace(e, element);
    }
    if (lastPage && firstWithWords >= 0) {
        // Reads the element afresh from the array on each call, so the second call sees the first
        // one's change. On a page with a single word both edits and the swap land on that word
        // without clashing, as they touch different indexes.
        auto edge = [&elements](int e, bool first, int index, double value) {
            QJsonObject element = elements.at(e).toObject();
            QJsonArray words = element.value(QLatin1String("words")).toArray();
            const qsizetype w = first ? 0 : words.size() - 1;
            QJsonObject word = words.at(w).toObject();
            word.insert(QStringLiteral("boundary"), boundaryWith(word.value(QLatin1String("boundary")), index, value));
            words.replace(w, word);
            element.insert(QStringLiteral("words"), words);
            elements.replace(e, element);
        };
        edge(firstWithWords, true, 1, 0.0);  // y0 at the top edge
        edge(lastWithWords, false, 3, 1.0);  // y1 at the bottom edge
    }
    page.insert(QStringLiteral("elements_v2"), elements);
    return page;
}

} // namespace

DemoForms::DemoForms(const Catalogue &catalogue)
    : m_formsBook(formsBook(catalogue))
{
    if (const CatalogueBook *book = catalogue.book(m_formsBook))
        m_formsBookPages = book->pages;
}

// The choice is by position, the second entry, so reordering the catalogue moves the special forms
// to another book.
QString DemoForms::formsBook(const Catalogue &catalogue)
{
    return catalogue.books().size() > 1 ? catalogue.books().at(1).token : QString();
}

QJsonArray DemoForms::contents(const QString &token, const QJsonArray &toc, const Catalogue &catalogue)
{
    return token == formsBook(catalogue) ? tocAsTexts(toc) : toc;
}

bool DemoForms::answer(const QString &token, Document kind, const QString &file, QByteArray *out)
{
    // An empty m_formsBook means there is no such book, and must not match an empty token.
    const bool forms = !m_formsBook.isEmpty() && token == m_formsBook;
    if (forms) {
        std::lock_guard lock(m_mutex);
        // The key is the path alone, without the kind, so a given file has to be requested with
        // the same kind each time. A kept answer is used without looking at the file again.
        if (auto it = m_answers.constFind(file); it != m_answers.constEnd()) {
            *out = *it;
            return true;
        }
    }
    if (file.isEmpty())
        return false;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = f.readAll();
    bytes.replace("{{BASE}}", QByteArray());
    // Reading and reshaping happen outside the lock so that other requests are not held up. Two
    // threads may both compute the same file; the later insert simply replaces the earlier one.
    if (forms) {
        bytes = reshaped(kind, bytes);
        std::lock_guard lock(m_mutex);
        m_answers.insert(file, bytes);
    }
    *out = bytes;
    return true;
}

QByteArray DemoForms::reshaped(Document kind, const QByteArray &json) const
{
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    // Anything but a JSON object goes back byte for byte.
    if (!doc.isObject())
        return json;
    QJsonObject o = doc.object();
    if (kind == Document::Page) {
        // Page indexes start at 0, so in a book of 12 pages the last one has index 11.
        const bool last = o.value(QLatin1String("index")).toInt(-1) == m_formsBookPages - 1;
        return QJsonDocument(reshapedPage(o, last)).toJson(QJsonDocument::Compact);
    }
    if (o.value(QLatin1String("toc")).isArray())
        o.insert(QStringLiteral("toc"), tocAsTexts(o.value(QLatin1String("toc")).toArray()));
    QJsonArray pages = o.value(QLatin1String("pages")).toArray();
    for (int i = 0; i < pages.size(); ++i) {
        QJsonObject page = pages.at(i).toObject();
        page = reshapedPage(page, page.value(QLatin1String("index")).toInt(-1) == m_formsBookPages - 1);
        // With 12 pages the last index, 11, is odd, so the e-book document drops that page's words
        // and its edge boxes show up only in the page answer. Previews keep their words on every
        // page.
        if (kind == Document::Ebook && page.value(QLatin1String("index")).toInt() % 2 == 1) {
            page.remove(QStringLiteral("elements_v2"));
            page.insert(QStringLiteral("paragraphs"), QJsonArray());
        }
        pages.replace(i, page);
    }
    o.insert(QStringLiteral("pages"), pages);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace pagora::store
