#pragma once

#include "records/AuthorModel.h"
#include "records/Book.h"

#include <QList>
#include <QString>

namespace pagora::basket {

// The texts of a basket line: what kind of purchase it is, what it costs and who wrote it.
class BasketTexts
{
public:
    // "rent_3" → "کرایه ۳ ماهه ایبوک", "ebook" → "خرید ایبوک", "print" → "خرید کتاب + ایبوک رایگان";
    // any other kind gives "".
    static QString setType(const QString &kind);
    // The book's price for that kind in Persian digits with separators; "print" takes the list
    // price (the e-book comes free with it). Any other kind, or no price, gives "".
    static QString setPrice(const QString &kind, const records::Book &book);
    // The authors' titles joined with ", ".
    static QString getAuthorsList(const QList<records::AuthorModel> &authors);
};

} // namespace pagora::basket
