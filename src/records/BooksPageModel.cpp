/*
 * Decodes a full store book in two steps: typed reads through one JsonFields reader, then, once
 * that reader is satisfied, three text flags taken straight from the raw object. Several keys are
 * read only so that a wrong type rejects the record. The raw object is stored last and is what
 * toJson returns and equality compares, so edits to the decoded fields show up in neither.
 */
#include "records/BooksPageModel.h"

#include "records/BackCoverModel.h"
#include "records/JsonFields.h"
#include "records/StoreFlag.h"

namespace pagora::records {

namespace {

// `EBook`: "toc" (list), "pages_count" (number), "version", "dir", "state", "token", "status".
std::optional<std::optional<qint64>> eBookPages(const QJsonObject &json, QString *error)
{
    JsonFields f(json, error);
    f.freeList("toc");
    const std::optional<qint64> pages = f.integer("pages_count");
    for (const char *key : {"version", "dir", "state", "token", "status"})
        f.text(key);
    if (!f.ok())
        return std::nullopt;
    // Two layers: the outer optional says the object was decoded, the inner one whether it gave a
    // page count. An "e_book" of {} yields a filled outer and an empty inner optional.
    return std::optional<std::optional<qint64>>(std::in_place, pages);
}

// `Publisher`: "title", "logo" (any value), "token", "slug".
std::optional<bool> publisherChecked(const QJsonObject &json, QString *error)
{
    JsonFields f(json, error);
    for (const char *key : {"title", "token", "slug"})
        f.text(key);
    if (!f.ok())
        return std::nullopt;
    // The value carries no information; being present at all is what reports success.
    return true;
}

// Lists whose entries the client never reads: each must still be a list of objects.
std::optional<bool> anyObject(const QJsonObject &, QString *)
{
    return true;
}

} // namespace

std::optional<BooksPageModel> BooksPageModel::fromJson(const QJsonObject &json, QString *error)
{
    JsonFields f(json, error);
    BooksPageModel m;
    m.title = f.text("title");
    // Prices are whole numbers here, while Book reads the same keys as doubles.
    m.price = f.integer("price");
    m.ebookPrice = f.integer("ebook_price");
    m.rent3Price = f.integer("rent_3_price");
    m.rent6Price = f.integer("rent_6_price");
    m.rent12Price = f.integer("rent_12_price");
    m.printPrice = f.integer("print_price");
    m.frontCover = f.record<FrontCoverModel>("front_cover", &FrontCoverModel::fromJson);
    f.record<BackCoverModel>("back_cover", &BackCoverModel::fromJson);
    f.boolean("print_book");
    m.isbn = f.text("isbn");
    for (const char *key : {"lang", "cover_type", "dimension", "published_at", "currency", "subtitle", "country"})
        f.text(key);
    m.year = f.integer("year");
    m.nobatChap = f.integer("nobat_chap");
    m.description = f.text("description");
    m.pagesCount = f.integer("pages_count");
    m.token = f.text("token");
    f.boolean("available_for_web");
    m.publisherTitle = f.text("publisher_title");
    f.integer("rent_1_week_price");
    // Checked but not kept: only "authors" fills the list, and each entry's role tells writers
    // from others.
    f.list<BookAuthor>("writer_authors", JsonFields::Optional, &BookAuthor::fromJson);
    f.freeList("translator_authors");
    f.boolean("available_e_book");
    f.boolean("dir");
    f.list<bool>("vitrines", JsonFields::Optional, &anyObject);
    m.authors = f.list<BookAuthor>("authors", JsonFields::Optional, &BookAuthor::fromJson).value_or(QList<BookAuthor>());
    // Tests the outer optional only, so an e-book without a page count still sets hasEBook and
    // leaves eBookPagesCount empty.
    if (const std::optional<std::optional<qint64>> pages = f.record<std::optional<qint64>>("e_book", &eBookPages)) {
        m.hasEBook = true;
        m.eBookPagesCount = *pages;
    }
    f.record<bool>("publisher", &publisherChecked);
    f.list<bool>("tags", JsonFields::Optional, &anyObject);
    f.list<bool>("study_subjects", JsonFields::Optional, &anyObject);
    if (!f.ok())
        return std::nullopt;
    // These reads bypass the reader, so an unexpected type in a flag cannot fail the record.
    m.bookmark = StoreFlag::isSet(json.value(QLatin1String("bookmark")));
    m.hasBook = StoreFlag::isSet(json.value(QLatin1String("has_book")));
    m.hasFile = StoreFlag::isSet(json.value(QLatin1String("has_file")));
    m.json = json;
    return m;
}

} // namespace pagora::records
