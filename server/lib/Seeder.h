#pragma once

#include <QString>

namespace pagora::store {

class Catalogue;
class Database;

// Fills a new database: lookups, publishers, writers and translators, the books of the
// catalogue with prices, coupons and the demo account with its library.
class Seeder
{
public:
    static bool seed(Database &db, const Catalogue &catalogue, const QString &demoPassword);

    static QString demoPhone() { return QStringLiteral("989120000000"); }
    // A second account with the demo password, made to carry the forms of the records that the
    // demo account does not send (a text inviter_id, no email, ...).
    static QString readerPhone() { return QStringLiteral("989120000001"); }
    // The book sold only in print (no e-book).
    static QString printOnlyBook() { return QStringLiteral("pgx-print-atlas"); }
    // Coupons of the demo: one valid (20 %), one that ran out, one that pays everything.
    static QString validCoupon() { return QStringLiteral("PAGORA20"); }
    static QString expiredCoupon() { return QStringLiteral("OLD10"); }
    static QString freeCoupon() { return QStringLiteral("FREE100"); }
};

} // namespace pagora::store
