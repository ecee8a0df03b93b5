/*
 * Decodes one book object through a single JsonFields reader and asks for the verdict once, at the
 * end. The decoded fields serve display only: toJson and equality both work from the stored raw
 * object, so changing a field afterwards alters neither.
 */
#include "records/Book.h"

#include "records/FrontCoverModel.h"
#include "records/JsonFields.h"

namespace pagora::records {

std::optional<Book> Book::fromJson(const QJsonObject &json, QString *error)
{
    JsonFields f(json, error);
    Book b;
    b.title = f.text("title");
    b.token = f.text("token");
    b.publisherTitle = f.text("publisher_title");
    b.price = f.number("price");
    b.ebookPrice = f.number("ebook_price");
    b.rent3Price = f.number("rent_3_price");
    b.rent6Price = f.number("rent_6_price");
    b.rent12Price = f.number("rent_12_price");
    b.printPrice = f.number("print_price");
    // The cover is decoded just to reach its medium path and is then dropped.
    const auto cover = f.record<FrontCoverModel>("front_cover", &FrontCoverModel::fromJson);
    if (cover && cover->medium)
        b.coverPath = *cover->medium;
    b.writerAuthors = f.list<AuthorModel>("writer_authors", JsonFields::Optional, &AuthorModel::fromJson)
                          .value_or(QList<AuthorModel>());
    b.authors = f.list<AuthorModel>("authors", JsonFields::Optional, &AuthorModel::fromJson)
                    .value_or(QList<AuthorModel>());
    // These four values get no field, but reading them lets a wrong type fail the book.
    f.boolean("available_e_book");
    f.boolean("dir");
    f.freeList("translator_authors");
    f.freeObject("e_book");
    if (!f.ok())
        return std::nullopt;
    b.m_json = json;
    return b;
}

} // namespace pagora::records
