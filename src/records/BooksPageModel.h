#pragma once

#include "records/BookAuthor.h"
#include "records/FrontCoverModel.h"

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

namespace pagora::records {

// A book as the store's book page, the bookmarks and the reader's preview receive it. Every key is
// optional; the fields the client uses are typed and checked (a wrong type fails the record), the
// rest are checked for their kind and kept in `json`, the record as it came, which is what the
// reader is handed for a preview.
//
// The three flags at the end ("bookmark", "has_book", "has_file") are true only for the text
// "true": the service writes them as texts, and a JSON true has never meant yes there.
class BooksPageModel
{
public:
    std::optional<QString> title;
    std::optional<qint64> price;
    std::optional<qint64> ebookPrice;
    std::optional<qint64> rent3Price;
    std::optional<qint64> rent6Price;
    std::optional<qint64> rent12Price;
    std::optional<qint64> printPrice;
    std::optional<FrontCoverModel> frontCover;
    std::optional<QString> isbn;
    std::optional<qint64> year;
    std::optional<qint64> nobatChap;
    std::optional<QString> description;
    std::optional<qint64> pagesCount;
    std::optional<QString> token;
    std::optional<QString> publisherTitle;
    QList<BookAuthor> authors;
    // "e_book" is there (whatever it holds) and its page count, when it gives one.
    bool hasEBook = false;
    std::optional<qint64> eBookPagesCount;
    bool bookmark = false;
    bool hasBook = false;
    bool hasFile = false;

    QJsonObject json;

    static std::optional<BooksPageModel> fromJson(const QJsonObject &json, QString *error = nullptr);
    QJsonObject toJson() const { return json; }

    friend bool operator==(const BooksPageModel &a, const BooksPageModel &b) { return a.json == b.json; }
};

} // namespace pagora::records

Q_DECLARE_METATYPE(pagora::records::BooksPageModel)
