#pragma once

#include "lib/Database.h"

#include <QJsonArray>
#include <QJsonObject>

namespace pagora::store {

// The store's book records, built from the database.
class BookJson
{
public:
    // Cover image addresses, relative to the image address base.
    static QJsonObject cover(const QString &token);
    static QJsonArray authors(Database &db, qint64 bookId, const QString &role = QString());
    static QJsonObject ebook(const Row &book);
    // The book record of basket orders and quick-search results ("title" .. "rent_1_week_price",
    // authors, "available_e_book", "dir", "e_book" unless the book is sold only in print).
    static QJsonObject basic(Database &db, const Row &book);
    // The book page record: basic + publisher, vitrines, tags, study subjects and the
    // per-user flags "bookmark", "has_book", "has_file" (texts "true"/"false", or JSON booleans
    // for an account marked so).
    static QJsonObject full(Database &db, const Row &book, qint64 userId);
    // An entry of the similar-books and publisher-books lists.
    static QJsonObject similar(Database &db, const Row &book);
    // A library record of the user (the "book" inside is the library's reduced book record).
    static QJsonObject libraryEntry(Database &db, const Row &entry);

    static Row bookByToken(Database &db, const QString &token);
    static Row bookById(Database &db, qint64 id);
    static bool ownsNow(Database &db, qint64 userId, qint64 bookId);
    // Whether the book has an e-book (one sold only in print has none).
    static bool hasEbook(const Row &book);
};

} // namespace pagora::store
