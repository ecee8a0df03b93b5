#include "features/orders/OrderTexts.h"

#include "core/Formatting.h"

namespace pagora::orders {

namespace {

// Rounds to the nearest whole amount before formatting: 1250.6 is passed on as 1251.
QString money(double value)
{
    return core::formatMoney(QVariant(qRound64(value)));
}

// What the buyer paid: the payment's total and, for a printed book, its shipping, as the payment
// page charged them.
double paid(const records::Paymentable &p)
{
    return p.total.value_or(0) + p.transportPrice.value_or(0);
}

} // namespace

QString OrderTexts::types(const QString &kind)
{
    if (kind == QLatin1String("print"))
        return QStringLiteral("نسخه چاپی");
    if (kind == QLatin1String("ebook"))
        return QStringLiteral("نسخه الکترونیک");
    if (kind == QLatin1String("rent_3"))
        return QStringLiteral("اجاره ایبوک - 3 ماهه");
    if (kind == QLatin1String("rent_6"))
        return QStringLiteral("اجاره ایبوک - 6 ماهه");
    if (kind == QLatin1String("rent_12"))
        return QStringLiteral("اجاره ایبوک - 12 ماهه");
    return QStringLiteral("نامشخص");
}

QString OrderTexts::states(const QString &state)
{
    if (state == QLatin1String("sent_print"))
        return QStringLiteral("ارسال چاپی");
    // Same wording as the "ebook" purchase kind in types().
    if (state == QLatin1String("sent_ebook"))
        return QStringLiteral("نسخه الکترونیک");
    if (state == QLatin1String("canceled_acc"))
        return QStringLiteral("کنسل شده");
    if (state == QLatin1String("accepted"))
        return QStringLiteral("پذیرفته شده");
    if (state == QLatin1String("canceled_req"))
        return QStringLiteral("درخواست کنسلی");
    if (state == QLatin1String("payed"))
        return QStringLiteral("پرداخت شده");
    return QStringLiteral("نامشخص");
}

QString OrderTexts::invoiceSum(const records::Paymentable &p)
{
    return QStringLiteral(" ") + money(p.totalOff.value_or(0) + paid(p)) + QStringLiteral(" تومان +");
}

QString OrderTexts::invoiceOff(const records::Paymentable &p)
{
    return QStringLiteral(" ") + money(p.totalOff.value_or(0)) + QStringLiteral(" تومان -");
}

QString OrderTexts::invoicePaid(const records::Paymentable &p)
{
    return QStringLiteral(" ") + money(paid(p)) + QStringLiteral(" تومان =");
}

QString OrderTexts::orderPrice(const records::Order &order)
{
    // A missing price reads the same as a price of 0.
    return QStringLiteral("مبلغ:  ") + money(order.originalPrice.value_or(0)) + QStringLiteral(" تومان");
}

} // namespace pagora::orders
