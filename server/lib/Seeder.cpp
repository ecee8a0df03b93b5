#include "lib/Seeder.h"

#include "lib/Catalogue.h"
#include "lib/Database.h"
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

int priceOf(const QJsonObject &o, const char *key, int fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isDouble() ? v.toInt() : fallback;
}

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
    for (int i = 0; i < universities.size(); ++i)
        db.exec(u"INSERT INTO universities(token, title, approved) VALUES(?, ?, ?)"_qs,
                {QStringLiteral("uni-%1").arg(i + 1), universities.at(i), i < 6 ? 1 : 0});
    const QStringList fields = {u"مهندسی کامپیوتر"_qs, u"ریاضیات"_qs, u"فیزیک"_qs, u"شیمی"_qs,
                                u"مهندسی برق"_qs, u"مهندسی مکانیک"_qs, u"حسابداری"_qs,
                                u"مدیریت"_qs, u"روانشناسی"_qs, u"زیست شناسی"_qs};
    for (int i = 0; i < fields.size(); ++i)
        db.exec(u"INSERT INTO study_fields(token, title, books_count, created_at, updated_at) "
                "VALUES(?, ?, ?, ?, ?)"_qs,
                {QStringLiteral("field-%1").arg(i + 1), fields.at(i), 0, now, now});
}

qint64 idFor(Database &db, QHash<QString, qint64> &cache, const QString &table, const QString &title,
             const QString &prefix)
{
    if (auto it = cache.constFind(title); it != cache.constEnd())
        return *it;
    const QString token = QStringLiteral("%1-%2").arg(prefix).arg(cache.size() + 1);
    if (table == QLatin1String("publishers")) {
        db.exec(u"INSERT INTO publishers(token, title, slug) VALUES(?, ?, ?)"_qs, {token, title, token});
    } else {
        const QString first = title.section(u' ', 0, 0);
        const QString last = title.section(u' ', 1);
        db.exec(u"INSERT INTO authors(token, title, firstname, lastname) VALUES(?, ?, ?, ?)"_qs,
                {token, title, first, last});
    }
    const qint64 id = db.lastInsertId();
    cache.insert(title, id);
    return id;
}

void seedBooks(Database &db, const Catalogue &catalogue, const QString &now)
{
    QHash<QString, qint64> publishers;
    QHash<QString, qint64> authors;
    int i = 0;
    for (const CatalogueBook &b : catalogue.books()) {
        const QJsonObject &x = b.extra;
        const int base = 60000 + 15000 * (i % 7);
        const QJsonValue printFlag = x.value(QLatin1String("print_book"));
        const bool printed = printFlag.isBool() ? printFlag.toBool() : (i % 4) != 3;
        const int price = priceOf(x, "price", base);
        const QString publisher = b.publisher.isEmpty() ? u"انتشارات پاگورا"_qs : b.publisher;
        const qint64 publisherId = idFor(db, publishers, u"publishers"_qs, publisher, u"pub"_qs);
        QJsonValue toc = x.value(QLatin1String("toc"));
        if (!toc.isArray()) {
            // The contents live in the e-book document; the book records carry a copy.
            QFile ebook(catalogue.ebookFile(b.token));
            if (ebook.open(QIODevice::ReadOnly))
                toc = QJsonDocument::fromJson(ebook.readAll()).object().value(QLatin1String("toc"));
        }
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
        const qint64 bookId = db.lastInsertId();
        int position = 0;
        for (const QString &w : b.writers) {
            const qint64 authorId = idFor(db, authors, u"authors"_qs, w, u"au"_qs);
            db.exec(u"INSERT INTO book_authors(book_id, author_id, role, position, created_at) VALUES(?,?,?,?,?)"_qs,
                    {bookId, authorId, u"writer"_qs, position++, now});
        }
        for (const QString &t : b.translators) {
            const qint64 authorId = idFor(db, authors, u"authors"_qs, t, u"au"_qs);
            db.exec(u"INSERT INTO book_authors(book_id, author_id, role, position, created_at) VALUES(?,?,?,?,?)"_qs,
                    {bookId, authorId, u"translator"_qs, position++, now});
        }
        ++i;
    }
}

void seedDemo(Database &db, const QString &password, const QString &now)
{
    const QByteArray salt = Secrets::randomBytes(16);
    db.exec(u"INSERT INTO users(token, phone, title, firstname, lastname, email, address, postal_code, "
            "image, gender, city_id, degree_id, study_field_id, university_id, invite_code, password_salt, "
            "password_hash, created_at, updated_at, change_password_at) "
            "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_qs,
            {u"user-demo"_qs, Seeder::demoPhone(), u"سارا احمدی"_qs, u"سارا"_qs, u"احمدی"_qs,
             u"demo@pagora.local"_qs, u"تهران، خیابان انقلاب، کوچه کتاب، پلاک ۱۲"_qs, u"1314567890"_qs,
             QString(), u"female"_qs, 1, 3, 1, 1, u"PAGORA-DEMO"_qs, salt,
             Secrets::passwordDigest(password, salt), now, now, now});
    const qint64 userId = db.lastInsertId();
    const auto books = db.query(u"SELECT id, token FROM books ORDER BY id"_qs);
    const qint64 nowMs = TimeText::nowMs();
    // First book: bought for good; second: a rental that ends in a few days; third: a rental
    // that ended yesterday (so it can be bought or previewed again).
    const qint64 expiries[] = {-1, nowMs + 4 * TimeText::dayMs + 3600 * 1000, nowMs - TimeText::dayMs};
    for (int i = 0; i < 3 && i < int(books.size()); ++i) {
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
        // A finished payment for the first book, so the order list is not empty.
        const QString paidAt = TimeText::iso(nowMs - 30 * TimeText::dayMs);
        const auto firstBook = db.one(u"SELECT ebook_price FROM books WHERE id = ?"_qs, {first});
        const qint64 price = firstBook.value(u"ebook_price"_qs).toLongLong();
        db.exec(u"INSERT INTO carts(token, user_id, state, coupon_code, ref_id, total, total_off, created_at, "
                "updated_at, payed_at) VALUES(?,?,?,?,?,?,?,?,?,?)"_qs,
                {u"cart-demo-1"_qs, userId, u"paid"_qs, QString(), u"REF-DEMO-1"_qs, price, 0, paidAt, paidAt,
                 paidAt});
        const qint64 cartId = db.lastInsertId();
        db.exec(u"INSERT INTO cart_orders(token, cart_id, book_id, type, price, created_at, updated_at) "
                "VALUES(?,?,?,?,?,?,?)"_qs,
                {u"order-demo-1"_qs, cartId, first, u"ebook"_qs, price, paidAt, paidAt});
    }
    if (books.size() > 3)
        db.exec(u"INSERT INTO bookmarks(user_id, book_id, created_at) VALUES(?,?,?)"_qs,
                {userId, books.at(3).value(u"id"_qs), nowMs});
}

} // namespace

bool Seeder::seed(Database &db, const Catalogue &catalogue, const QString &demoPassword)
{
    if (!StoreSchema::create(db))
        return false;
    Database::Transaction tx(db);
    const QString now = TimeText::nowIso();
    seedLookups(db, now);
    seedBooks(db, catalogue, now);
    db.exec(u"UPDATE study_fields SET books_count = (SELECT COUNT(*) FROM books) / 2"_qs);
    db.exec(u"INSERT INTO coupons(code, percent, expires_at) VALUES(?,?,?)"_qs,
            {validCoupon(), 20, QDateTime(QDate(2099, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch()});
    db.exec(u"INSERT INTO coupons(code, percent, expires_at) VALUES(?,?,?)"_qs,
            {expiredCoupon(), 10, QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch()});
    db.exec(u"INSERT INTO coupons(code, percent, expires_at) VALUES(?,?,?)"_qs,
            {freeCoupon(), 100, QDateTime(QDate(2099, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch()});
    seedDemo(db, demoPassword, now);
    db.exec(u"INSERT OR REPLACE INTO meta(key, value) VALUES('schema', ?)"_qs, {StoreSchema::version});
    db.exec(u"INSERT OR REPLACE INTO meta(key, value) VALUES('catalogue', ?)"_qs, {catalogue.version()});
    db.exec(u"INSERT OR REPLACE INTO meta(key, value) VALUES('seeded', ?)"_qs, {now});
    return tx.commit();
}

} // namespace pagora::store
