/*
 * Reads catalogue.json from a folder into memory and builds the file paths of the books it lists.
 * load() turns each entry into a CatalogueBook, drops entries whose token is malformed or
 * repeated, and indexes the sold-as-pages books by token. The path methods look the token up first
 * and give an empty string when the token or page number is not listed. A path that is returned
 * does not promise that the file exists, so callers still have to handle a failed open.
 */
#include "lib/Catalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace pagora::store {

// Accepts a list of plain texts, of objects, or a mix; an object gives its "title", or its "name"
// when it has no "title" key. Anything that is not an array yields an empty list.
static QStringList names(const QJsonValue &value)
{
    QStringList out;
    const QJsonArray list = value.toArray();
    for (const QJsonValue &entry : list) {
        if (entry.isString())
            out << entry.toString();
        else if (entry.isObject()) {
            const QJsonObject o = entry.toObject();
            out << (o.contains(QLatin1String("title")) ? o.value(QLatin1String("title")).toString()
                                                       : o.value(QLatin1String("name")).toString());
        }
    }
    // An object with neither key leaves an empty text behind, which is dropped here along with
    // empty entries of the file.
    out.removeAll(QString());
    return out;
}

static CatalogueBook entry(const QJsonObject &o)
{
    CatalogueBook b;
    b.token = o.value(QLatin1String("token")).toString();
    b.title = o.value(QLatin1String("title")).toString();
    b.subject = o.value(QLatin1String("subject")).toString();
    b.pages = o.value(QLatin1String("pages")).toInt();
    // An entry with only "pages_count": 120 reads "pages" as 0 and so ends up with 120 pages.
    if (b.pages <= 0)
        b.pages = o.value(QLatin1String("pages_count")).toInt();
    b.version = o.value(QLatin1String("version")).toString(QStringLiteral("v2"));
    b.writers = names(o.value(QLatin1String("writers")));
    b.translators = names(o.value(QLatin1String("translators")));
    // The publisher may be an object with a "title" or just a text.
    const QJsonValue publisher = o.value(QLatin1String("publisher"));
    b.publisher = publisher.isObject() ? publisher.toObject().value(QLatin1String("title")).toString()
                                       : publisher.toString();
    b.year = o.value(QLatin1String("year")).toInt();
    b.description = o.value(QLatin1String("description")).toString();
    b.extra = o;
    return b;
}

// A file that cannot be opened or parsed leaves the previously loaded contents as they were, since
// members are only touched after both checks.
bool Catalogue::load(const QString &dir, QString *error)
{
    QFile file(QDir(dir).filePath(QStringLiteral("catalogue.json")));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("no catalogue.json in %1").arg(dir);
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!doc.isObject()) {
        if (error)
            *error = QStringLiteral("catalogue.json: %1").arg(parseError.errorString());
        return false;
    }
    m_dir = QFileInfo(dir).absoluteFilePath();
    m_version = doc.object().value(QLatin1String("version")).toInt();
    m_books.clear();
    m_index.clear();
    m_printOnly.clear();
    // Tokens name folders and files: only plain ones are accepted from the catalogue file, each once.
    static const QRegularExpression tokenPattern(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    // Shared by both calls of the lambda below, so a token is unique across the two lists. As
    // "books" is read first, a token that appears in both stays there and is left out of
    // "print_only".
    QSet<QString> tokens;
    const auto entries = [&](const char *key) {
        QList<CatalogueBook> out;
        const QJsonArray list = doc.object().value(QLatin1String(key)).toArray();
        for (const QJsonValue &value : list) {
            CatalogueBook b = entry(value.toObject());
            if (!tokenPattern.match(b.token).hasMatch() || tokens.contains(b.token))
                continue;
            tokens.insert(b.token);
            out.append(b);
        }
        return out;
    };
    m_books = entries("books");
    // The index stores list positions, so it holds only while m_books keeps its order and length.
    for (int i = 0; i < m_books.size(); ++i)
        m_index.insert(m_books.at(i).token, i);
    m_printOnly = entries("print_only");
    // Print-only entries alone do not make a usable catalogue. The old contents are already gone
    // at this point.
    if (m_books.isEmpty()) {
        if (error)
            *error = QStringLiteral("catalogue.json lists no books");
        return false;
    }
    return true;
}

// The pointer leads into m_books and is no longer valid after another load().
const CatalogueBook *Catalogue::book(const QString &token) const
{
    const auto it = m_index.constFind(token);
    return it == m_index.constEnd() ? nullptr : &m_books.at(*it);
}

QString Catalogue::bookDir(const QString &token) const
{
    if (!book(token))
        return {};
    return m_dir + QStringLiteral("/books/") + token;
}

QString Catalogue::ebookFile(const QString &token) const
{
    const QString d = bookDir(token);
    return d.isEmpty() ? d : d + QStringLiteral("/ebook.json");
}

// Pages count from 0: a book of 10 pages has files 0.json to 9.json, and page 10 gives an empty
// path.
QString Catalogue::pageFile(const QString &token, int page) const
{
    const CatalogueBook *b = book(token);
    if (!b || page < 0 || page >= b->pages)
        return {};
    return bookDir(token) + QStringLiteral("/pages/%1.json").arg(page);
}

QString Catalogue::imageFile(const QString &token, int page, ImageKind kind) const
{
    const CatalogueBook *b = book(token);
    if (!b || page < 0 || page >= b->pages)
        return {};
    switch (kind) {
    case ImageKind::Webp:
        return bookDir(token) + QStringLiteral("/images/%1.webp").arg(page);
    case ImageKind::Jpeg:
        return bookDir(token) + QStringLiteral("/images/%1.jpg").arg(page);
    case ImageKind::WebpSec: {
        // The generator keeps these under images/sec/; older folders had them in sec/.
        const QString nested = bookDir(token) + QStringLiteral("/images/sec/%1.webp").arg(page);
        // The older location is returned unchecked, so it is also the answer when neither file
        // exists.
        return QFileInfo::exists(nested) ? nested : bookDir(token) + QStringLiteral("/sec/%1.webp").arg(page);
    }
    }
    return {};
}

QString Catalogue::previewFile(const QString &token) const
{
    const QString d = bookDir(token);
    return d.isEmpty() ? d : d + QStringLiteral("/preview.json");
}

QString Catalogue::archiveFile(const QString &token) const
{
    const QString d = bookDir(token);
    return d.isEmpty() ? d : d + QStringLiteral("/archive.zip");
}

QString Catalogue::textFile(const QString &token) const
{
    const QString d = bookDir(token);
    return d.isEmpty() ? d : d + QStringLiteral("/text.json");
}

// Covers lie in one folder beside the books, and print-only books have them too. Those are not in
// m_index, hence the scan of their list.
QString Catalogue::coverFile(const QString &token) const
{
    const auto isPrintOnly = [&token](const CatalogueBook &b) { return b.token == token; };
    if (!book(token) && std::none_of(m_printOnly.cbegin(), m_printOnly.cend(), isPrintOnly))
        return {};
    return m_dir + QStringLiteral("/covers/") + token + QStringLiteral(".jpg");
}

} // namespace pagora::store
