/*
 * Fills the store database with lookup lists, the catalogue's books, coupons and two accounts that
 * already have a library, annotations and, for one of them, past payments. Seeder::seed creates
 * the schema and then runs the helpers inside one transaction. The order matters: the accounts
 * find their books by querying the rows seedBooks has written, and the past payments read their
 * prices from those rows. Publisher and author ids travel between the book helpers in two
 * title-to-id caches that last for one run.
 */
#include "lib/Seeder.h"

#include "lib/Catalogue.h"
#include "lib/Database.h"
#include "lib/DemoForms.h"
#include "lib/Secrets.h"
#include "lib/StoreSchema.h"
#include "lib/TimeText.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pagora::store {

namespace {

// Only a JSON number replaces the fallback; a missing key, a null or a text such as "5000" does
// not. An explicit -1 is a number, so a catalogue can use it to withdraw an option that would
// otherwise get a computed price.
int priceOf(const QJsonObject &o, const char *key, int fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isDouble() ? v.toInt() : fallback;
}

// The tokens are numbered from 1 in list order. seedDemo refers to its city, degree, field and
// university by plain numbers, so it relies on the order in which these rows go in; append new
// titles at the end rather than between the others.
void seedLookups(Database &db, const QString &now)
{
    const QStringList cities = {u"تهران"_qs, u"مشهد"_qs, u"اصفهان"_qs, u"شیراز"_qs, u"تبریز"_qs,
                                u"کرج"_qs, u"قم"_qs, u"اهواز"_qs, u"رشت"_qs, u"کرمان"_qs,
                                u"یزد"_qs, u"همدان"_qs};
    for (int i = 0; i < cities.size(); ++i)
        db.exec(u"INSERT INTO cities(token, title) VALUES(?, ?)"_qs,
                {QStringLiteral("city-%1").arg(i + 1), cities.at(i)});
    const QStringList degrees = {u"دیپلم"_qs, u"کاردانی"_qs, u"کارشناسی"_qs, u"کارشناسی ارشد"_qs,
                                 u"دکتری"_qs};
    for (int i = 0; i < degrees.size(); ++i)
        db.exec(u"INSERT INTO degrees(token, title) VALUES(?, ?)"_qs,
                {QStringLiteral("degree-%1").arg(i + 1), degrees.at(i)});
    const QStringList universities = {u"دانشگاه تهران"_qs, u"دانشگاه صنعتی شریف"_qs,
                                      u"دانشگاه صنعتی امیرکبیر"_qs, u"دانشگاه فردوسی مشهد"_qs,
                                      u"دانشگاه اصفهان"_qs, u"دانشگاه شیراز"_qs,
                                      u"دانشگاه تبریز"_qs, u"دانشگاه علم و صنعت ایران"_qs};
    // The first six are approved and the last two are not, so both kinds exist: uni-6 gets 1 and
    // uni-7 gets 0.
    for (int i = 0; i < universities.size(); ++i)
        db.exec(u"INSERT INTO universities(token, title, approved) VALUES(?, ?, ?)"_qs,
                {QStringLiteral("uni-%1").arg(i + 1), universities.at(i), i < 6 ? 1 : 0});
    const QStringList fields = {u"مهندسی کامپیوتر"_qs, u"ریاضیات"_qs, u"فیزیک"_qs, u"شیمی"_qs,
                                u"مهندسی برق"_qs, u"مهندسی مکانیک"_qs, u"حسابداری"_qs,
                                u"مدیریت"_qs, u"روانشناسی"_qs, u"زیست شناسی"_qs};
    // books_count starts at 0 because no book is stored yet; Seeder::seed sets it once seedBooks
    // has run.
    for (int i = 0; i < fields.size(); ++i)
        db.exec(u"INSERT INTO study_fields(token, title, books_count, created_at, updated_at) "
                "VALUES(?, ?, ?, ?, ?)"_qs,
                {QStringLiteral("field-%1").arg(i + 1), fields.at(i), 0, now, now});
}

// Returns the row id for a title, inserting the row the first time the title is met. The cache
// must belong to one table only: it is keyed by title alone, so a shared one would hand a
// publisher's id to an author of the same name. Every table name other than "publishers" leads to
// the authors table.
qint64 idFor(Database &db, QHash<QString, qint64> &cache, const QString &table, const QString &title,
             const QString &prefix)
{
    if (auto it = cache.constFind(title); it != cache.constEnd())
        return *it;
    // The number comes from the cache size, so it grows only with new titles: the first publisher
    // is pub-1, a repeat of it adds nothing, and the next new one is pub-2.
    const QString token = QStringLiteral("%1-%2").arg(prefix).arg(cache.size() + 1);
    if (table == QLatin1String("publishers")) {
        db.exec(u"INSERT INTO publishers(token, title, slug) VALUES(?, ?, ?)"_qs, {token, title, token});
    } else {
        // The name is cut at its first space and the rest stays together: "A B C" gives "A" and "B
        // C". A name of one word leaves the last name empty.
        const QString first = title.section(u' ', 0, 0);
        const QString last = title.section(u' ', 1);
        db.exec(u"INSERT INTO authors(token, title, firstname, lastname) VALUES(?, ?, ?, ?)"_qs,
                {token, title, first, last});
    }
    // Read before any other insert, since the next one would replace this id.
    const qint64 id = db.lastInsertId();
    cache.insert(title, id);
    return id;
}

// The writers, then the translators, of a book in the order the catalogue lists them.
void seedPeople(Database &db, QHash<QString, qint64> &authors, qint64 bookId, const CatalogueBook &b,
                const QString &now)
{
    // One counter serves both calls of add, so translators continue after the writers: two writers
    // take 0 and 1, and the first translator takes 2.
    int position = 0;
    const auto add = [&](const QStringList &names, const QString &role) {
        for (const QString &name : names) {
            // Someone who both wrote and translated the book keeps a single author row and gets
            // two links, each with its own role and position.
            const qint64 authorId = idFor(db, authors, u"authors"_qs, name, u"au"_qs);
            db.exec(u"INSERT INTO book_authors(book_id, author_id, role, position, created_at) VALUES(?,?,?,?,?)"_qs,
                    {bookId, authorId, role, position++, now});
        }
    };
    add(b.writers, u"writer"_qs);
    add(b.translators, u"translator"_qs);
}

// A book that exists only in print: no e-book (so no "e_book" in its records and no file to
// preview), every e-book option at -1. It has no pages in the catalogue and stays out of the
// showcase lists, which offer books to read. Its cover is its own, drawn with the catalogue.
void seedPrintOnlyBook(Database &db, const CatalogueBook &b, QHash<QString, qint64> &publishers,
                       QHash<QString, qint64> &authors, const QString &now)
{
    const QJsonObject &x = b.extra;
    // The print price wins, then the general price, then 0. The result goes into both the price
    // and the print_price column.
    const int price = priceOf(x, "print_price", priceOf(x, "price", 0));
    const qint64 publisherId = idFor(db, publishers, u"publishers"_qs, b.publisher, u"pub"_qs);
    // The 0 for pages is what keeps this book away from the accounts, whose queries ask for pages
    // > 0. The -1 values cover the e-book, the three long rentals and the one-week rental.
    db.exec(u"INSERT INTO books(token, title, subtitle, subject, pages, version, publisher_id, year, "
            "description, isbn, price, ebook_price, rent_3_price, rent_6_price, rent_12_price, "
            "print_price, rent_1_week_price, print_book, edition, toc, extra, created_at, updated_at) "
            "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_qs,
            {b.token, b.title, x.value(QLatin1String("subtitle")).toString(), b.subject, 0, QString(),
             publisherId, b.year, b.description, x.value(QLatin1String("isbn")).toString(), price, -1, -1, -1, -1,
             price, -1, 1, x.value(QLatin1String("edition")).toInt(1), QString(),
             QString::fromUtf8(QJsonDocument(x).toJson(QJsonDocument::Compact)), now, now});
    // The last id is still the book's here: the publisher was resolved before the book was
    // inserted, and the argument is evaluated before seedPeople adds authors.
    seedPeople(db, authors, db.lastInsertId(), b, now);
}

// Stores the readable books first and the print-only ones after them. Whatever a catalogue entry
// leaves out is derived from its index, so the same catalogue in the same order gives the same
// figures each time.
void seedBooks(Database &db, const Catalogue &catalogue, const QString &now)
{
    // Both caches also serve the print-only books below, so a publisher or author found in both
    // groups has one row and the token numbers carry on.
    QHash<QString, qint64> publishers;
    QHash<QString, qint64> authors;
    int i = 0;
    for (const CatalogueBook &b : catalogue.books()) {
        const QJsonObject &x = b.extra;
        // Seven price steps that repeat: index 0 gives 60000, index 6 gives 150000, and index 7 is
        // back at 60000.
        const int base = 60000 + 15000 * (i % 7);
        const QJsonValue printFlag = x.value(QLatin1String("print_book"));
        // A boolean in the catalogue decides. Without one, every fourth book (index 3, 7, 11 and
        // so on) has no printed form.
        const bool printed = printFlag.isBool() ? printFlag.toBool() : (i % 4) != 3;
        const int price = priceOf(x, "price", base);
        const QString publisher = b.publisher.isEmpty() ? u"انتشارات پاگورا"_qs : b.publisher;
        const qint64 publisherId = idFor(db, publishers, u"publishers"_qs, publisher, u"pub"_qs);
        // A list in the catalogue entry takes precedence over the one in the e-book document. If
        // neither yields an array, for instance because the file can't be opened, the toc column
        // gets an empty text.
        QJsonValue toc = x.value(QLatin1String("toc"));
        if (!toc.isArray()) {
            // The contents live in the e-book document; the book records carry a copy.
            QFile ebook(catalogue.ebookFile(b.token));
            if (ebook.open(QIODevice::ReadOnly))
                toc = QJsonDocument::fromJson(ebook.readAll()).object().value(QLatin1String("toc"));
        }
        if (toc.isArray())
            toc = DemoForms::contents(b.token, toc.toArray(), catalogue);
        // The computed prices multiply before they divide, because integer division first would
        // lose the remainder. For index 0 without catalogue prices, the price is 60000, the e-book
        // 48000, and the rentals 18000, 27000 and 36000 for 3, 6 and 12 months. Every fifth book
        // (index 4, 9 and so on) has -1 for the 12 months, and a book that is not printed has -1
        // as its print price. Index 2 would get the year 1402, the ISBN 978-600-102-1074 and
        // edition 3.
        db.exec(u"INSERT INTO books(token, title, subtitle, subject, pages, version, publisher_id, year, "
                "description, isbn, price, ebook_price, rent_3_price, rent_6_price, rent_12_price, "
                "print_price, rent_1_week_price, print_book, edition, toc, extra, created_at, updated_at) "
                "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_qs,
                {b.token, b.title, x.value(QLatin1String("subtitle")).toString(), b.subject, b.pages,
                 b.version, publisherId, b.year > 0 ? b.year : 1400 + (i % 5),
                 b.description.isEmpty() ? QStringLiteral("<p>%1</p>").arg(b.title) : b.description,
                 x.value(QLatin1String("isbn")).toString(QStringLiteral("978-600-%1-%2")
                                                              .arg(100 + i).arg(1000 + i * 37)),
                 price, priceOf(x, "ebook_price", price * 8 / 10),
                 priceOf(x, "rent_3_price", price * 3 / 10), priceOf(x, "rent_6_price", price * 45 / 100),
                 priceOf(x, "rent_12_price", (i % 5) == 4 ? -1 : price * 6 / 10),
                 priceOf(x, "print_price", printed ? price : -1), priceOf(x, "rent_1_week_price", -1),
                 printed ? 1 : 0, x.value(QLatin1String("edition")).toInt(1 + (i % 3)),
                 toc.isArray() ? QString::fromUtf8(QJsonDocument(toc.toArray()).toJson(QJsonDocument::Compact))
                               : QString(),
                 QString::fromUtf8(QJsonDocument(x).toJson(QJsonDocument::Compact)), now, now});
        // Takes the book's id before seedPeople can insert authors and move the last id on.
        seedPeople(db, authors, db.lastInsertId(), b, now);
        ++i;
    }
    for (const CatalogueBook &b : catalogue.printOnlyBooks())
        seedPrintOnlyBook(db, b, publishers, authors, now);
}

// One line of a past basket, as seedDemo lists it for addPastPayment.
struct PastOrder
{
    QString token;
    qint64 bookId;
    // Chooses the price column in addPastPayment: "ebook", "rent_3" and "rent_6" have their own,
    // and any other kind, such as "print", uses the general price.
    QString kind;
    QString state;
    // Left as an empty QVariant for orders that have no code; of the demo orders only the print
    // one carries a code.
    QVariant trackingCode;
};

// A basket that went through the gateway at `whenMs`, with its orders in the given states.
void addPastPayment(Database &db, qint64 userId, const QString &token, qint64 whenMs, const QString &state,
                    const QList<PastOrder> &orders)
{
    // One moment serves as creation, update and payment time of the basket and its orders. It is
    // ISO text here, whereas library and bookmarks rows take milliseconds.
    const QString at = TimeText::iso(whenMs);
    qint64 total = 0;
    // Prices are collected in a first pass because the basket row needs the total, while the order
    // rows need the id of the basket. Keeping them also makes the order prices add up to that
    // total.
    QList<qint64> prices;
    for (const PastOrder &o : orders) {
        const Row book = db.one(u"SELECT * FROM books WHERE id = ?"_qs, {o.bookId});
        const char *column = o.kind == QLatin1String("ebook")    ? "ebook_price"
                             : o.kind == QLatin1String("rent_3") ? "rent_3_price"
                             : o.kind == QLatin1String("rent_6") ? "rent_6_price"
                                                                  : "price";
        // A book may hold -1 for an option it doesn't offer; that counts as 0 here, so it can't
        // lower the total.
        prices << qMax<qint64>(0, book.value(QLatin1String(column)).toLongLong());
        total += prices.last();
    }
    // The reference is built from the basket's token: cart-demo-1 becomes REF-CART-DEMO-1. No
    // coupon was used, so total_off is 0.
    db.exec(u"INSERT INTO carts(token, user_id, state, coupon_code, ref_id, total, total_off, created_at, "
            "updated_at, payed_at) VALUES(?,?,?,?,?,?,?,?,?,?)"_qs,
            {token, userId, state, QString(), u"REF-"_qs + token.toUpper(), total, 0, at, at, at});
    // Must be read before the loop, whose inserts would replace it.
    const qint64 cartId = db.lastInsertId();
    for (int i = 0; i < orders.size(); ++i) {
        const PastOrder &o = orders.at(i);
        db.exec(u"INSERT INTO cart_orders(token, cart_id, book_id, type, price, state, tracking_code, created_at, "
                "updated_at) VALUES(?,?,?,?,?,?,?,?,?)"_qs,
                {o.token, cartId, o.bookId, o.kind, prices.at(i), o.state, o.trackingCode, at, at});
    }
}

// Every column of a seeded account, in the order the seeders list the values.
const QString kInsertUser = u"INSERT INTO users(token, phone, title, firstname, lastname, email, address, "
                            "postal_code, image, gender, city_id, degree_id, study_field_id, university_id, "
                            "invite_code, inviter_id, password_salt, password_hash, created_at, updated_at, "
                            "change_password_at) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_qs;

void seedDemo(Database &db, const QString &password, const QString &now)
{
    // Each account draws its own salt, so the two get different digests although they share a
    // password. The salt is stored beside the digest, which can't be computed again without it.
    const QByteArray salt = Secrets::randomBytes(16);
    // inviter_id is kept as JSON text: this account sends the number 0.
    db.exec(kInsertUser,
            {u"user-demo"_qs, Seeder::demoPhone(), u"سارا احمدی"_qs, u"سارا"_qs, u"احمدی"_qs,
             u"demo@pagora.local"_qs, u"تهران، خیابان انقلاب، کوچه کتاب، پلاک ۱۲"_qs, u"1314567890"_qs,
             QString(), u"female"_qs, 1, 3, 1, 1, u"PAGORA-DEMO"_qs, u"0"_qs, salt,
             Secrets::passwordDigest(password, salt), now, now, now});
    const qint64 userId = db.lastInsertId();
    // The books of the catalogue, which can be read (not the print-only one).
    const auto books = db.query(u"SELECT id, token FROM books WHERE pages > 0 ORDER BY id"_qs);
    const qint64 nowMs = TimeText::nowMs();
    // First book: bought for good; second: a rental that ends in a few days; third: a rental
    // that ended yesterday (so it can be bought or previewed again).
    const qint64 expiries[] = {-1, nowMs + 4 * TimeText::dayMs + 3600 * 1000, nowMs - TimeText::dayMs};
    // A catalogue with fewer than three readable books simply gives a shorter library. The rows
    // are dated 30, 29 and 28 days back.
    for (int i = 0; i < 3 && i < int(books.size()); ++i) {
        // The -1 of the first entry only marks "no end" inside this function; the row gets a null
        // instead.
        const QVariant expire = expiries[i] < 0 ? QVariant() : QVariant(expiries[i]);
        db.exec(u"INSERT INTO library(token, user_id, book_id, expire_at, last_read_page_index, created_at, "
                "updated_at) VALUES(?,?,?,?,?,?,?)"_qs,
                {QStringLiteral("lib-demo-%1").arg(i + 1), userId, books.at(i).value(u"id"_qs), expire, 0,
                 nowMs - (30 - i) * TimeText::dayMs, nowMs - (30 - i) * TimeText::dayMs});
    }
    if (!books.empty()) {
        const qint64 first = books.front().value(u"id"_qs).toLongLong();
        const QJsonObject highlight{
            {u"start"_qs, QJsonObject{{u"paragraph"_qs, 0}, {u"word"_qs, 0}}},
            {u"end"_qs, QJsonObject{{u"paragraph"_qs, 0}, {u"word"_qs, 2}}},
            {u"points"_qs, QJsonArray{QJsonObject{{u"x"_qs, 0.9}, {u"y"_qs, 0.1}},
                                      QJsonObject{{u"x"_qs, 0.7}, {u"y"_qs, 0.1}}}}};
        // A bookmark has no words to point at, so the three keys of a highlight stay but hold
        // empty arrays, also where the highlight has objects.
        const QJsonObject bookmark{{u"start"_qs, QJsonArray()}, {u"points"_qs, QJsonArray()},
                                   {u"end"_qs, QJsonArray()}};
        db.exec(u"INSERT INTO annotations(token, user_id, book_id, page_index, type, color, text, properties, "
                "created_at, updated_at) VALUES(?,?,?,?,?,?,?,?,?,?)"_qs,
                {u"ann-demo-1"_qs, userId, first, 0, u"highlight"_qs, u"#ffd54f"_qs, QVariant(),
                 QString::fromUtf8(QJsonDocument(highlight).toJson(QJsonDocument::Compact)), now, now});
        db.exec(u"INSERT INTO annotations(token, user_id, book_id, page_index, type, color, text, properties, "
                "created_at, updated_at) VALUES(?,?,?,?,?,?,?,?,?,?)"_qs,
                {u"ann-demo-2"_qs, userId, first, 1, u"bookmark"_qs, u"#4ea1e4"_qs, QVariant(),
                 QString::fromUtf8(QJsonDocument(bookmark).toJson(QJsonDocument::Compact)), now, now});
        // Earlier payments whose orders went on to the other states of an order; the finished
        // payment for the first book comes last, so it heads the order list.
        QList<qint64> owned;
        for (int i = 0; i < 3 && i < int(books.size()); ++i)
            owned << books.at(i).value(u"id"_qs).toLongLong();
        // With fewer books the first one stands in, so the payments below always refer to a stored
        // book. With two books, second is the other book and third falls back to the first.
        const qint64 second = owned.value(1, first);
        const qint64 third = owned.value(2, first);
        addPastPayment(db, userId, u"cart-demo-4"_qs, nowMs - 60 * TimeText::dayMs, u"sent_ebook"_qs,
                       {{u"order-demo-4"_qs, second, u"rent_3"_qs, u"sent_ebook"_qs, QVariant()}});
        addPastPayment(db, userId, u"cart-demo-3"_qs, nowMs - 45 * TimeText::dayMs, u"sent_print"_qs,
                       {{u"order-demo-3"_qs, third, u"print"_qs, u"sent_print"_qs, u"2615400391"_qs}});
        // Two orders with different states share this basket, and its total covers both. With
        // computed prices of 75000 and 90000 for the second and third book, that is 33750 for the
        // rental plus 72000 for the e-book, 105750 in all.
        addPastPayment(db, userId, u"cart-demo-2"_qs, nowMs - 40 * TimeText::dayMs, u"accepted"_qs,
                       {{u"order-demo-2a"_qs, second, u"rent_6"_qs, u"canceled_req"_qs, QVariant()},
                        {u"order-demo-2b"_qs, third, u"ebook"_qs, u"accepted"_qs, QVariant()}});
        addPastPayment(db, userId, u"cart-demo-1"_qs, nowMs - 30 * TimeText::dayMs, u"payed"_qs,
                       {{u"order-demo-1"_qs, first, u"ebook"_qs, u"payed"_qs, QVariant()}});
    }
    // The fourth book is one the demo account has no library row for, so its bookmarks include a
    // book it does not own.
    if (books.size() > 3)
        db.exec(u"INSERT INTO bookmarks(user_id, book_id, created_at) VALUES(?,?,?)"_qs,
                {userId, books.at(3).value(u"id"_qs), nowMs});
}

void seedReader(Database &db, const QString &password, const QString &now)
{
    const QByteArray salt = Secrets::randomBytes(16);
    // No email (null) and an inviter given as a text.
    db.exec(kInsertUser,
            {u"user-reader"_qs, Seeder::readerPhone(), u"رضا کریمی"_qs, u"رضا"_qs, u"کریمی"_qs, QVariant(),
             QString(), QString(), QString(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
             u"PAGORA-READER"_qs, u"\"5\""_qs, salt, Secrets::passwordDigest(password, salt), now, now, now});
    const qint64 userId = db.lastInsertId();
    // The book page flags of this account come as JSON booleans, a form that counts as false.
    db.exec(u"UPDATE users SET json_flags = 1 WHERE id = ?"_qs, {userId});
    // The same ordering as in seedDemo, so both accounts hold the same first book and their
    // annotations on it can be told apart by user.
    const auto books = db.query(u"SELECT id FROM books WHERE pages > 0 ORDER BY id LIMIT 1"_qs);
    // The account itself is already stored at this point; without a readable book it just has no
    // library, bookmark or annotations.
    if (books.empty())
        return;
    const qint64 bookId = books.front().value(u"id"_qs).toLongLong();
    const qint64 nowMs = TimeText::nowMs();
    // The null expiry makes this a copy without an end date, unlike the demo account's rentals.
    db.exec(u"INSERT INTO library(token, user_id, book_id, expire_at, last_read_page_index, created_at, "
            "updated_at) VALUES(?,?,?,?,?,?,?)"_qs,
            {u"lib-reader-1"_qs, userId, bookId, QVariant(), 0, nowMs - TimeText::dayMs, nowMs - TimeText::dayMs});
    db.exec(u"INSERT INTO bookmarks(user_id, book_id, created_at) VALUES(?,?,?)"_qs, {userId, bookId, nowMs});
    // Two annotations: one without "properties" (a client drops it when it loads the list) and
    // an underline in the usual form.
    const QJsonObject underline{
        {u"start"_qs, QJsonObject{{u"paragraph"_qs, 0}, {u"word"_qs, 1}}},
        {u"end"_qs, QJsonObject{{u"paragraph"_qs, 0}, {u"word"_qs, 2}}},
        {u"points"_qs, QJsonArray{QJsonObject{{u"x"_qs, 0.8}, {u"y"_qs, 0.1}},
                                  QJsonObject{{u"x"_qs, 0.6}, {u"y"_qs, 0.1}}}}};
    db.exec(u"INSERT INTO annotations(token, user_id, book_id, page_index, type, color, text, properties, "
            "created_at, updated_at) VALUES(?,?,?,?,?,?,?,?,?,?)"_qs,
            {u"ann-reader-1"_qs, userId, bookId, 0, u"highlight"_qs, u"#ffd54f"_qs, u"بدون محل"_qs, QVariant(),
             now, now});
    db.exec(u"INSERT INTO annotations(token, user_id, book_id, page_index, type, color, text, properties, "
            "created_at, updated_at) VALUES(?,?,?,?,?,?,?,?,?,?)"_qs,
            {u"ann-reader-2"_qs, userId, bookId, 0, u"underline"_qs, u"#4ea1e4"_qs, QVariant(),
             QString::fromUtf8(QJsonDocument(underline).toJson(QJsonDocument::Compact)), now, now});
}

} // namespace

// Returns false when the schema can't be created, and otherwise the result of the commit. The demo
// password is given to both accounts.
bool Seeder::seed(Database &db, const Catalogue &catalogue, const QString &demoPassword)
{
    if (!StoreSchema::create(db))
        return false;
    // Opened only after the schema step, so the early return above leaves no transaction behind.
    Database::Transaction tx(db);
    // Taken once, so rows stamped with it agree with each other and with the "seeded" entry below.
    const QString now = TimeText::nowIso();
    seedLookups(db, now);
    seedBooks(db, catalogue, now);
    // Has to follow both seedLookups and seedBooks, as it updates the rows of one from the count
    // of the other. Every field gets the same figure, half the readable books rounded down: 7
    // books give 3. Print-only books are not counted.
    db.exec(u"UPDATE study_fields SET books_count = (SELECT COUNT(*) FROM books WHERE pages > 0) / 2"_qs);
    // Expiry is stored in milliseconds and built in UTC, so it does not shift with the time zone
    // of the machine. The three coupons cover a partial discount, a date in the past and a
    // discount of the full price.
    db.exec(u"INSERT INTO coupons(code, percent, expires_at) VALUES(?,?,?)"_qs,
            {validCoupon(), 20, QDateTime(QDate(2099, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch()});
    db.exec(u"INSERT INTO coupons(code, percent, expires_at) VALUES(?,?,?)"_qs,
            {expiredCoupon(), 10, QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch()});
    db.exec(u"INSERT INTO coupons(code, percent, expires_at) VALUES(?,?,?)"_qs,
            {freeCoupon(), 100, QDateTime(QDate(2099, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch()});
    seedDemo(db, demoPassword, now);
    seedReader(db, demoPassword, now);
    // The meta entries are written in the same transaction as the data they describe, so the
    // commit makes them visible together with it.
    db.exec(u"INSERT OR REPLACE INTO meta(key, value) VALUES('schema', ?)"_qs, {StoreSchema::version});
    db.exec(u"INSERT OR REPLACE INTO meta(key, value) VALUES('catalogue', ?)"_qs, {catalogue.version()});
    db.exec(u"INSERT OR REPLACE INTO meta(key, value) VALUES('seeded', ?)"_qs, {now});
    return tx.commit();
}

} // namespace pagora::store
