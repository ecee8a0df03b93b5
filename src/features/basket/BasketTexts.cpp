/*
 * Maps an order's kind and book to the texts of a basket line. setType() and setPrice() recognise
 * the same five kinds, so a new kind has to be added to both or its line lacks a title or a price.
 */
#include "features/basket/BasketTexts.h"

#include "core/Formatting.h"
#include "core/PersianDigits.h"

namespace pagora::basket {

QString BasketTexts::setType(const QString &kind)
{
    if (kind == QLatin1String("rent_3"))
        return core::replaceFarsiNumber(QStringLiteral("کرایه 3 ماهه ایبوک"));
    if (kind == QLatin1String("rent_6"))
        return core::replaceFarsiNumber(QStringLiteral("کرایه 6 ماهه ایبوک"));
    if (kind == QLatin1String("rent_12"))
        return core::replaceFarsiNumber(QStringLiteral("کرایه 12 ماهه ایبوک"));
    if (kind == QLatin1String("ebook"))
        return QStringLiteral("خرید ایبوک");
    if (kind == QLatin1String("print"))
        return QStringLiteral("خرید کتاب + ایبوک رایگان");
    return QString();
}

QString BasketTexts::setPrice(const QString &kind, const records::Book &book)
{
    // Stays empty both for an unknown kind and for a book without that price, so one test below
    // covers both.
    std::optional<double> price;
    if (kind == QLatin1String("rent_3"))
        price = book.rent3Price;
    else if (kind == QLatin1String("rent_6"))
        price = book.rent6Price;
    else if (kind == QLatin1String("rent_12"))
        price = book.rent12Price;
    else if (kind == QLatin1String("ebook"))
        price = book.ebookPrice;
    else if (kind == QLatin1String("print"))
        price = book.price;
    if (!price)
        return QString();
    // Rounded to a whole amount before formatting: 1249.5 becomes 1250.
    return core::formatMoney(QVariant(qRound64(*price)));
}

// An empty list gives "", and an author without a title still takes a place as an empty text.
QString BasketTexts::getAuthorsList(const QList<records::AuthorModel> &authors)
{
    QStringList titles;
    for (const records::AuthorModel &author : authors)
        titles.append(author.title.value_or(QString()));
    return titles.join(QStringLiteral(", "));
}

} // namespace pagora::basket
