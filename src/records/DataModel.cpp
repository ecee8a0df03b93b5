/*
 * Converts a search result's book between JSON and typed optional fields, and compares and hashes
 * it. Unlike Book, it keeps no raw object: toJson rebuilds the output from the fields, so a key
 * that is not decoded here is lost on the way back. A new field therefore has to be added to
 * fromJson, toJson and the equality operator together. The free-form deletion value needs its own
 * handling in all three.
 */
#include "records/DataModel.h"

#include "records/FreeValue.h"
#include "records/JsonFields.h"
#include "records/JsonOut.h"
#include "records/RecordHash.h"

namespace pagora::records {

namespace {
// Keeps the order of the list; an empty list gives an empty array.
QJsonArray authorsJson(const QList<AuthorModel> &authors)
{
    QJsonArray a;
    for (const AuthorModel &x : authors)
        a.append(x.toJson());
    return a;
}
} // namespace

std::optional<DataModel> DataModel::fromJson(const QJsonObject &json, QString *error)
{
    JsonFields f(json, error);
    DataModel d;
    d.title = f.text("title");
    // No range check is made here, so a price of -1 is kept as a number and stays distinct from a
    // missing price.
    d.price = f.integer("price");
    d.ebookPrice = f.integer("ebook_price");
    d.rent3Price = f.integer("rent_3_price");
    d.rent6Price = f.integer("rent_6_price");
    d.rent12Price = f.integer("rent_12_price");
    d.printPrice = f.integer("print_price");
    d.frontCover = f.record<FrontCoverModel>("front_cover", &FrontCoverModel::fromJson);
    d.backCover = f.record<BackCoverModel>("back_cover", &BackCoverModel::fromJson);
    d.printBook = f.boolean("print_book");
    d.isbn = f.text("isbn");
    d.lang = f.text("lang");
    d.coverType = f.text("cover_type");
    d.dimension = f.text("dimension");
    d.year = f.integer("year");
    d.nobatChap = f.integer("nobat_chap");
    d.description = f.text("description");
    d.pagesCount = f.integer("pages_count");
    d.token = f.text("token");
    // A value that isNull accepts is replaced by an invalid QVariant, the state toJson tests for.
    // Null and absent thus end up alike, and neither is written back.
    d.deletedAt = f.freeValue("deleted_at");
    if (FreeValue::isNull(d.deletedAt))
        d.deletedAt = QVariant();
    d.publishedAt = f.text("published_at");
    d.availableForWeb = f.boolean("available_for_web");
    d.publisherTitle = f.text("publisher_title");
    d.edition = f.integer("edition");
    d.currency = f.text("currency");
    d.subtitle = f.text("subtitle");
    d.country = f.text("country");
    d.rent1WeekPrice = f.integer("rent_1_week_price");
    // The author lists stay optional, where Book turns a missing list into an empty one. This lets
    // toJson leave out a key that never came but still write an empty array for a list that came
    // empty.
    d.writerAuthors = f.list<AuthorModel>("writer_authors", JsonFields::Optional, &AuthorModel::fromJson);
    d.translatorAuthors = f.list<AuthorModel>("translator_authors", JsonFields::Optional, &AuthorModel::fromJson);
    d.availableEBook = f.boolean("available_e_book");
    d.dir = f.boolean("dir");
    d.authors = f.list<AuthorModel>("authors", JsonFields::Optional, &AuthorModel::fromJson);
    // Checked once after the last read; on failure the partly filled record is thrown away.
    if (!f.ok())
        return std::nullopt;
    return d;
}

QJsonObject DataModel::toJson() const
{
    QJsonObject o;
    JsonOut::put(o, "title", title);
    JsonOut::put(o, "price", price);
    JsonOut::put(o, "ebook_price", ebookPrice);
    JsonOut::put(o, "rent_3_price", rent3Price);
    JsonOut::put(o, "rent_6_price", rent6Price);
    JsonOut::put(o, "rent_12_price", rent12Price);
    JsonOut::put(o, "print_price", printPrice);
    // Nested covers are converted by their own toJson, and an absent cover leaves its key out
    // instead of writing null.
    if (frontCover)
        o.insert(QLatin1String("front_cover"), frontCover->toJson());
    if (backCover)
        o.insert(QLatin1String("back_cover"), backCover->toJson());
    JsonOut::put(o, "print_book", printBook);
    JsonOut::put(o, "isbn", isbn);
    JsonOut::put(o, "lang", lang);
    JsonOut::put(o, "cover_type", coverType);
    JsonOut::put(o, "dimension", dimension);
    JsonOut::put(o, "year", year);
    JsonOut::put(o, "nobat_chap", nobatChap);
    JsonOut::put(o, "description", description);
    JsonOut::put(o, "pages_count", pagesCount);
    JsonOut::put(o, "token", token);
    // An invalid QVariant means there is no value, so the key is omitted.
    if (deletedAt.isValid())
        o.insert(QLatin1String("deleted_at"), FreeValue::toJson(deletedAt));
    JsonOut::put(o, "published_at", publishedAt);
    JsonOut::put(o, "available_for_web", availableForWeb);
    JsonOut::put(o, "publisher_title", publisherTitle);
    JsonOut::put(o, "edition", edition);
    JsonOut::put(o, "currency", currency);
    JsonOut::put(o, "subtitle", subtitle);
    JsonOut::put(o, "country", country);
    JsonOut::put(o, "rent_1_week_price", rent1WeekPrice);
    // Tests for presence, not for entries: a list that is present but empty still writes its key.
    if (writerAuthors)
        o.insert(QLatin1String("writer_authors"), authorsJson(*writerAuthors));
    if (translatorAuthors)
        o.insert(QLatin1String("translator_authors"), authorsJson(*translatorAuthors));
    JsonOut::put(o, "available_e_book", availableEBook);
    JsonOut::put(o, "dir", dir);
    if (authors)
        o.insert(QLatin1String("authors"), authorsJson(*authors));
    return o;
}

bool operator==(const DataModel &a, const DataModel &b)
{
    // Spelled out field by field because deletedAt must go through FreeValue::equal; a defaulted
    // operator would use QVariant's own comparison. A field left out here would let differing
    // books count as equal.
    return a.title == b.title && a.price == b.price && a.ebookPrice == b.ebookPrice && a.rent3Price == b.rent3Price
        && a.rent6Price == b.rent6Price && a.rent12Price == b.rent12Price && a.printPrice == b.printPrice
        && a.frontCover == b.frontCover && a.backCover == b.backCover && a.printBook == b.printBook
        && a.isbn == b.isbn && a.lang == b.lang && a.coverType == b.coverType && a.dimension == b.dimension
        && a.year == b.year && a.nobatChap == b.nobatChap && a.description == b.description
        && a.pagesCount == b.pagesCount && a.token == b.token && FreeValue::equal(a.deletedAt, b.deletedAt)
        && a.publishedAt == b.publishedAt && a.availableForWeb == b.availableForWeb
        && a.publisherTitle == b.publisherTitle && a.edition == b.edition && a.currency == b.currency
        && a.subtitle == b.subtitle && a.country == b.country && a.rent1WeekPrice == b.rent1WeekPrice
        && a.writerAuthors == b.writerAuthors && a.translatorAuthors == b.translatorAuthors
        && a.availableEBook == b.availableEBook && a.dir == b.dir && a.authors == b.authors;
}

size_t qHash(const DataModel &v, size_t seed)
{
    // The identifying fields are enough for a hash consistent with equality.
    seed = RecordHash::of(v.token, seed);
    // Two books that differ only in, say, year share a hash and are told apart by the equality
    // operator. Equal books agree on all five hashed fields, so their hashes match. Leaving out
    // deletedAt also avoids hashing a free-form value.
    seed = RecordHash::of(v.title, seed);
    seed = RecordHash::of(v.isbn, seed);
    seed = RecordHash::of(v.price, seed);
    return RecordHash::of(v.ebookPrice, seed);
}

} // namespace pagora::records
