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
    // Coupons of the demo: one valid (20 %), one that ran out, one that pays everything.
    static QString validCoupon() { return QStringLiteral("PAGORA20"); }
    static QString expiredCoupon() { return QStringLiteral("OLD10"); }
    static QString freeCoupon() { return QStringLiteral("FREE100"); }
};

} // namespace pagora::store
