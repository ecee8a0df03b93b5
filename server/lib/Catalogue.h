#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace pagora::store {

// One book of the generated demo catalogue (catalogue.json).
struct CatalogueBook
{
    QString token;
    QString title;
    QString subject;
    int pages = 0;
    QString version;
    QStringList writers;
    QStringList translators;
    QString publisher;
    int year = 0;
    QString description;
    QJsonObject extra; // the whole entry, for optional keys (prices, isbn, toc, ...)
};

// Read-only view of a catalogue folder. Files are only ever reached through a book token that
// the catalogue lists and a page number inside the book, so no request text becomes a path.
class Catalogue
{
public:
    bool load(const QString &dir, QString *error);

    QString dir() const { return m_dir; }
    int version() const { return m_version; }
    const QList<CatalogueBook> &books() const { return m_books; }
    const CatalogueBook *book(const QString &token) const;
    // Books sold only in print: no pages or e-book files, only their entry and a cover.
    const QList<CatalogueBook> &printOnlyBooks() const { return m_printOnly; }

    enum class ImageKind { Webp, Jpeg, WebpSec };

    QString ebookFile(const QString &token) const;
    QString pageFile(const QString &token, int page) const;
    QString imageFile(const QString &token, int page, ImageKind kind) const;
    QString previewFile(const QString &token) const;
    QString archiveFile(const QString &token) const;
    QString textFile(const QString &token) const;
    QString coverFile(const QString &token) const;

private:
    QString bookDir(const QString &token) const;

    QString m_dir;
    int m_version = 0;
    QList<CatalogueBook> m_books;
    QHash<QString, int> m_index;
    QList<CatalogueBook> m_printOnly;
};

} // namespace pagora::store
