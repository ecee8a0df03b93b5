#pragma once

#include "records/Paymentable.h"

#include <QString>

namespace pagora::orders {

// The labels and amounts of the order tracking screen.
class OrderTexts
{
public:
    // Purchase kind → "نسخه چاپی", "نسخه الکترونیک", "اجاره ایبوک - 3 ماهه", …; others "نامشخص".
    static QString types(const QString &kind);
    // Order state → "پرداخت شده", "پذیرفته شده", "ارسال چاپی", …; others "نامشخص".
    static QString states(const QString &state);
    // The invoice of a payment, in Persian digits: " " + (totalOff + total) + " تومان +",
    // " " + totalOff + " تومان -", " " + total + " تومان =". Missing amounts count as 0.
    static QString invoiceSum(const records::Paymentable &payment);
    static QString invoiceOff(const records::Paymentable &payment);
    static QString invoicePaid(const records::Paymentable &payment);
    // "مبلغ:  " + money format of the line's original price + " تومان".
    static QString orderPrice(const records::Order &order);
};

} // namespace pagora::orders
