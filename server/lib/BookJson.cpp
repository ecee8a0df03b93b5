/*
 * Builds the JSON records for books, authors, publishers and library entries from database rows.
 * basic() is the common core: it gathers the row's columns, the optional values in the row's
 * "extra" text, the publisher and the author lists. full() and libraryEntry() start from its
 * result and add to it, while similar() puts together a smaller record by itself. Nothing is
 * cached here, so each record reflects the database at the time of the call and costs several
 * small queries. The helpers s() and n() read the columns, which makes their handling of NULL the
 * rule for nearly every field.
 */
#include "lib/BookJson.h"

#include "lib/TimeText.h"

#include <QDateTime>
#include <QJsonDocument>

namespace pagora::store {

// A NULL column reads as an empty text, so callers can put optional columns straight into a record
// and the key stays a JSON string.
static QString s(const Row &r, const char *key)
{
    return r.value(QLatin1String(key)).toString();
}

// NULL and text that is not a number both read as 0. In the records a missing price therefore
// looks the same as a price of 0; where NULL has its own meaning, read the value directly, as
// libraryEntry() does.
static qint64 n(const Row &r, const char *key)
{
    return r.value(QLatin1String(key)).toLongLong();
}

// Turns a stored ISO text into milliseconds since 1970: "1970-01-01T00:00:01.500Z" gives 1500. A
// text without a zone is taken as local time, so the stored form matters.
static qint64 msOf(const QString &iso)
{
    return QDateTime::fromString(iso, Qt::ISODateWithMs).toMSecsSinceEpoch();
}

Row BookJson::bookByToken(Database &db, const QString &token)
{
    return db.one(QStringLiteral("SELECT * FROM books WHERE token = ?"), {token});
}

Row BookJson::bookById(Database &db, qint64 id)
{
    return db.one(QStringLiteral("SELECT * FROM books WHERE id = ?"), {id});
}

// Owning covers both kinds of library row: a NULL expire_at never runs out, a set one counts until
// its time in milliseconds has come.
bool BookJson::ownsNow(Database &db, qint64 userId, qint64 bookId)
{
    // User id 0 owns nothing and needs no query; full() treats that id the same way for its other
    // flags.
    if (userId == 0)
        return false;
    // The comparison is strict: with expire_at 5000 the book is owned at 4999 and no longer at
    // 5000. Counting rows lets an expired rental stand beside a later valid one, since a single
    // valid row is enough.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM library WHERE user_id = ? AND book_id = ? "
                                    "AND (expire_at IS NULL OR expire_at > ?)"),
                     {userId, bookId, TimeText::nowMs()})
               .toLongLong()
           > 0;
}

// The size names all point to one picture, so the token "abc" gives "covers/abc.jpg" under every
// key. Catalogue::coverFile() uses the same folder and file name.
QJsonObject BookJson::cover(const QString &token)
{
    const QString path = QStringLiteral("covers/") + token + QStringLiteral(".jpg");
    return {{QStringLiteral("thumbnail"), path},       {QStringLiteral("medium"), path},
            {QStringLiteral("medium_rounded"), path},  {QStringLiteral("large"), path},
            {QStringLiteral("medium_trans"), path},    {QStringLiteral("medium_zoom_fit"), path}};
}

// An empty role returns everyone linked to the book. Someone linked twice with different roles
// then appears twice, each time with that link's role in "pivot".
QJsonArray BookJson::authors(Database &db, qint64 bookId, const QString &role)
{
    QJsonArray out;
    // The order comes from ba.position and is kept by the loop below, also when a role is asked
    // for. The inner join leaves out links whose author row does not exist.
    const auto rows = db.query(QStringLiteral("SELECT a.id, a.token, a.title, a.firstname, a.lastname, ba.role, "
                                              "ba.created_at FROM book_authors ba JOIN authors a ON a.id = ba.author_id "
                                              "WHERE ba.book_id = ? ORDER BY ba.position"),
                               {bookId});
    for (const Row &r : rows) {
        // The role is tested here and not in the SQL, so one statement serves both the filtered
        // and the full list. The match is exact, including case.
        if (!role.isEmpty() && s(r, "role") != role)
            continue;
        // The query selects a single time for the link, so "created_at" and "updated_at" in
        // "pivot" both carry it.
        out.append(QJsonObject{
            {QStringLiteral("id"), n(r, "id")},
            {QStringLiteral("title"), s(r, "title")},
            {QStringLiteral("firstname"), s(r, "firstname")},
            {QStringLiteral("lastname"), s(r, "lastname")},
            {QStringLiteral("token"), s(r, "token")},
            {QStringLiteral("pivot"), QJsonObject{{QStringLiteral("book_id"), bookId},
                                                  {QStringLiteral("author_id"), n(r, "id")},
                                                  {QStringLiteral("created_at"), s(r, "created_at")},
                                                  {QStringLiteral("updated_at"), s(r, "created_at")},
                                                  {QStringLiteral("role"), s(r, "role")}}}});
    }
    return out;
}

// Direction, state and status are constants, and the token is the book's own. basic() adds this
// record only when hasEbook() agrees, so a caller using it directly has to make that check itself.
QJsonObject BookJson::ebook(const Row &book)
{
    // The table of contents is stored as JSON text. Empty text, unreadable JSON or anything but an
    // array ends up as an empty array, so "toc" keeps its type.
    const QJsonArray toc = QJsonDocument::fromJson(s(book, "toc").toUtf8()).array();
    return {{QStringLiteral("toc"), toc},
            {QStringLiteral("pages_count"), n(book, "pages")},
            {QStringLiteral("version"), s(book, "version")},
            {QStringLiteral("dir"), QStringLiteral("rtl")},
            {QStringLiteral("state"), QStringLiteral("ready")},
            {QStringLiteral("token"), s(book, "token")},
            {QStringLiteral("status"), QStringLiteral("published")}};
}

// A text of the catalogue entry, or the fallback.
static QString extraText(const QJsonObject &extra, const char *key, const QString &fallback)
{
    // A missing key, an empty text and a value that is not a string all lead to the fallback: a
    // number under the key reads as empty text here.
    const QString v = extra.value(QLatin1String(key)).toString();
    return v.isEmpty() ? fallback : v;
}

// Each call runs four queries, one for the publisher and three for the author lists, so a list of
// 20 books costs 80.
QJsonObject BookJson::basic(Database &db, const Row &book)
{
    const qint64 id = n(book, "id");
    // Unreadable or empty "extra" text gives an empty object, and every optional value below then
    // takes its fallback.
    const QJsonObject extra = QJsonDocument::fromJson(s(book, "extra").toUtf8()).object();
    const QString token = s(book, "token");
    // With "cover_of" an entry can show the cover stored under another token; without it the
    // book's own token is used. The token field of the record is not affected.
    const QString coverOf = extraText(extra, "cover_of", token);
    const Row publisher = db.one(QStringLiteral("SELECT title FROM publishers WHERE id = ?"),
                                 {n(book, "publisher_id")});
    // Front and back cover use the same picture. "nobat_chap" has to be a JSON integer in "extra",
    // otherwise the edition column is used. Without a "published_at" text the date is made from
    // the year, so 2020 gives "2020-01-01". "dir" is a boolean in this record but the text "rtl"
    // inside "e_book".
    QJsonObject o{{QStringLiteral("id"), id},
                  {QStringLiteral("title"), s(book, "title")},
                  {QStringLiteral("price"), n(book, "price")},
                  {QStringLiteral("ebook_price"), n(book, "ebook_price")},
                  {QStringLiteral("rent_3_price"), n(book, "rent_3_price")},
                  {QStringLiteral("rent_6_price"), n(book, "rent_6_price")},
                  {QStringLiteral("rent_12_price"), n(book, "rent_12_price")},
                  {QStringLiteral("print_price"), n(book, "print_price")},
                  {QStringLiteral("front_cover"), cover(coverOf)},
                  {QStringLiteral("back_cover"), cover(coverOf)},
                  {QStringLiteral("print_book"), n(book, "print_book") != 0},
                  {QStringLiteral("isbn"), s(book, "isbn")},
                  {QStringLiteral("lang"), extraText(extra, "lang", QStringLiteral("fa"))},
                  {QStringLiteral("cover_type"), extraText(extra, "cover_type", QStringLiteral("شومیز"))},
                  {QStringLiteral("dimension"), extraText(extra, "dimension", QStringLiteral("وزیری"))},
                  {QStringLiteral("year"), n(book, "year")},
                  {QStringLiteral("nobat_chap"), extra.value(QLatin1String("nobat_chap")).toInteger(n(book, "edition"))},
                  {QStringLiteral("description"), s(book, "description")},
                  {QStringLiteral("pages_count"), n(book, "pages")},
                  {QStringLiteral("token"), token},
                  {QStringLiteral("deleted_at"), QJsonValue()},
                  {QStringLiteral("published_at"), extraText(extra, "published_at", QStringLiteral("%1-01-01").arg(n(book, "year")))},
                  {QStringLiteral("available_for_web"), true},
                  {QStringLiteral("publisher_title"), s(publisher, "title")},
                  {QStringLiteral("edition"), n(book, "edition")},
                  {QStringLiteral("currency"), QStringLiteral("IRT")},
                  {QStringLiteral("subtitle"), s(book, "subtitle")},
                  {QStringLiteral("country"), QStringLiteral("ایران")},
                  {QStringLiteral("rent_1_week_price"), n(book, "rent_1_week_price")},
                  {QStringLiteral("writer_authors"), authors(db, id, QStringLiteral("writer"))},
                  {QStringLiteral("translator_authors"), authors(db, id, QStringLiteral("translator"))},
                  {QStringLiteral("authors"), authors(db, id)},
                  {QStringLiteral("available_e_book"), hasEbook(book)},
                  {QStringLiteral("dir"), true},
                  // Whole numbers: a preview turns the book into a library record, whose times are numbers.
                  {QStringLiteral("created_at"), msOf(s(book, "created_at"))},
                  {QStringLiteral("updated_at"), msOf(s(book, "updated_at"))}};
    // A book sold only in print has no e-book record at all.
    if (hasEbook(book))
        o.insert(QStringLiteral("e_book"), ebook(book));
    return o;
}

// The page count is the only test, so a row with 0 or NULL pages counts as print only.
// "available_e_book", "has_file" and the presence of "e_book" all depend on this method and so
// cannot disagree.
bool BookJson::hasEbook(const Row &book)
{
    return n(book, "pages") > 0;
}

// Extends basic() by inserting keys into its result; inserting a key that basic() already set
// would replace that value. A user id of 0 gives a record with all three flags off except
// "has_file", which depends on the book alone.
QJsonObject BookJson::full(Database &db, const Row &book, qint64 userId)
{
    QJsonObject o = basic(db, book);
    const qint64 id = n(book, "id");
    // basic() puts only the publisher's title into the record, so the row is read again for the
    // token and slug.
    const Row publisher = db.one(QStringLiteral("SELECT title, token, slug FROM publishers WHERE id = ?"),
                                 {n(book, "publisher_id")});
    o.insert(QStringLiteral("publisher"), QJsonObject{{QStringLiteral("title"), s(publisher, "title")},
                                                      {QStringLiteral("logo"), QJsonValue()},
                                                      {QStringLiteral("token"), s(publisher, "token")},
                                                      {QStringLiteral("slug"), s(publisher, "slug")}});
    // One subject text feeds the tag, the study subject and the vitrine, so each of those lists
    // has exactly one entry.
    const QString subject = s(book, "subject");
    // The ids are derived from the subject, not stored. A hash of 1234567 leaves 34567 after the
    // modulo, giving "tag-34567" and tag_id 34567. The fixed seed 0 makes equal subjects get equal
    // numbers despite Qt's per-process hash seed; different subjects can still share one.
    o.insert(QStringLiteral("tags"),
             QJsonArray{QJsonObject{{QStringLiteral("title"), subject},
                                    {QStringLiteral("token"), QStringLiteral("tag-%1").arg(qHash(subject, 0) % 100000)},
                                    {QStringLiteral("pivot"), QJsonObject{{QStringLiteral("taggable_id"), id},
                                                                          {QStringLiteral("tag_id"),
                                                                           qint64(qHash(subject, 0) % 100000)}}}}});
    // The id uses the same hash and modulo as the tag, so both numbers agree. "books_count"
    // includes this book, and the times here are the stored texts, unlike the numbers that basic()
    // gives for the book.
    o.insert(QStringLiteral("study_subjects"),
             QJsonArray{QJsonObject{{QStringLiteral("id"), qint64(qHash(subject, 0) % 100000)},
                                    {QStringLiteral("title"), subject},
                                    {QStringLiteral("token"), QStringLiteral("subject-%1").arg(qHash(subject, 0) % 100000)},
                                    {QStringLiteral("type"), QStringLiteral("subject")},
                                    {QStringLiteral("books_count"),
                                     db.scalar(QStringLiteral("SELECT COUNT(*) FROM books WHERE subject = ?"), {subject})
                                         .toLongLong()},
                                    {QStringLiteral("created_at"), s(book, "created_at")},
                                    {QStringLiteral("updated_at"), s(book, "updated_at")},
                                    {QStringLiteral("description"), QString()},
                                    {QStringLiteral("study_fields"), QJsonArray()}}});
    o.insert(QStringLiteral("vitrines"),
             QJsonArray{QJsonObject{{QStringLiteral("title"), subject},
                                    {QStringLiteral("url"), QStringLiteral("/bookstore")},
                                    {QStringLiteral("type"), QStringLiteral("subject")},
                                    {QStringLiteral("books"), QJsonArray()}}});
    const bool bookmarked =
        userId != 0
        && db.scalar(QStringLiteral("SELECT COUNT(*) FROM bookmarks WHERE user_id = ? AND book_id = ?"), {userId, id})
                   .toLongLong()
               > 0;
    // The flags are the texts "true" and "false"; some accounts get JSON booleans instead.
    const bool jsonFlags =
        userId != 0
        && db.scalar(QStringLiteral("SELECT json_flags FROM users WHERE id = ?"), {userId}).toLongLong() != 0;
    // A false flag is still sent, as the text "false" or as JSON false. With user id 0 the texts
    // are used.
    auto flag = [jsonFlags](bool on) {
        return jsonFlags ? QJsonValue(on) : QJsonValue(on ? QStringLiteral("true") : QStringLiteral("false"));
    };
    o.insert(QStringLiteral("bookmark"), flag(bookmarked));
    o.insert(QStringLiteral("has_book"), flag(ownsNow(db, userId, id)));
    o.insert(QStringLiteral("has_file"), flag(hasEbook(book)));
    return o;
}

// Reads only the publisher, one query per book instead of the four of basic(), which suits lists.
// The cover follows the same "cover_of" rule, so a change to that rule has to be made in both
// places.
QJsonObject BookJson::similar(Database &db, const Row &book)
{
    const Row publisher = db.one(QStringLiteral("SELECT title, token FROM publishers WHERE id = ?"),
                                 {n(book, "publisher_id")});
    const QJsonObject extra = QJsonDocument::fromJson(s(book, "extra").toUtf8()).object();
    return {{QStringLiteral("id"), n(book, "id")},
            {QStringLiteral("token"), s(book, "token")},
            {QStringLiteral("front_cover"), cover(extraText(extra, "cover_of", s(book, "token")))},
            {QStringLiteral("price"), n(book, "price")},
            {QStringLiteral("ebook_price"), n(book, "ebook_price")},
            {QStringLiteral("print_price"), n(book, "print_price")},
            {QStringLiteral("rent_3_price"), n(book, "rent_3_price")},
            {QStringLiteral("rent_6_price"), n(book, "rent_6_price")},
            {QStringLiteral("rent_12_price"), n(book, "rent_12_price")},
            {QStringLiteral("rent_1_week_price"), n(book, "rent_1_week_price")},
            {QStringLiteral("title"), s(book, "title")},
            {QStringLiteral("publisher"), QJsonObject{{QStringLiteral("title"), s(publisher, "title")},
                                                      {QStringLiteral("token"), s(publisher, "token")}}}};
}

// Takes a row of the library table, not a book row; the book is looked up through its book_id.
// Unlike the book's own times, those of the entry are already stored as numbers and are passed on
// as they are.
QJsonObject BookJson::libraryEntry(Database &db, const Row &entry)
{
    const Row book = bookById(db, n(entry, "book_id"));
    QJsonObject b = basic(db, book);
    // Kept as a QVariant because n() would turn NULL into 0, which reads as an expiry in 1970.
    const QVariant expire = entry.value(QStringLiteral("expire_at"));
    QJsonObject o{{QStringLiteral("id"), n(entry, "id")},
                  {QStringLiteral("last_read_page_index"), n(entry, "last_read_page_index")},
                  {QStringLiteral("token"), s(entry, "token")},
                  {QStringLiteral("created_at"), n(entry, "created_at")},
                  {QStringLiteral("updated_at"), n(entry, "updated_at")},
                  {QStringLiteral("book"), b}};
    // The key is left out for an entry that does not expire, matching ownsNow(), where NULL means
    // no end.
    if (!expire.isNull())
        o.insert(QStringLiteral("expire_at"), expire.toLongLong());
    return o;
}

} // namespace pagora::store
