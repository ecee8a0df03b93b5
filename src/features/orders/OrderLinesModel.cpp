/*
 * Serves one payment's orders as rows, reading the copy taken at construction. The label and
 * amount roles get their text from OrderTexts. The three invoice roles use the whole payment
 * instead of the row's order, so they are the same on every row. The payment does not change after
 * construction, so the model has no change signals to send.
 */
#include "features/orders/OrderLinesModel.h"

#include "features/orders/OrderTexts.h"

namespace pagora::orders {

OrderLinesModel::OrderLinesModel(const records::Paymentable &payment, QObject *parent)
    : QAbstractListModel(parent)
    , m_payment(payment)
{
}

int OrderLinesModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : int(m_payment.orders.size());
}

QVariant OrderLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_payment.orders.size())
        return {};
    const records::Order &order = m_payment.orders.at(index.row());
    // An order without a book reads from a default-constructed one, so the roles below need no
    // check of their own.
    const records::Book book = order.book.value_or(records::Book());
    switch (role) {
    case TitleRole: return QStringLiteral("کتاب: ") + book.title.value_or(QString());
    case PublisherRole: return QStringLiteral("ناشر: ") + book.publisherTitle.value_or(QString());
    case PriceTextRole: return OrderTexts::orderPrice(order);
    case StateLabelRole: return OrderTexts::states(order.state.toString());
    case TypeLabelRole: return OrderTexts::types(order.type.value_or(QString()));
    case CoverPathRole: return book.coverPath;
    case InvoiceSumRole: return OrderTexts::invoiceSum(m_payment);
    case InvoiceOffRole: return OrderTexts::invoiceOff(m_payment);
    case InvoicePaidRole: return OrderTexts::invoicePaid(m_payment);
    }
    return {};
}

QHash<int, QByteArray> OrderLinesModel::roleNames() const
{
    return {{TitleRole, "title"},           {PublisherRole, "publisher"},   {PriceTextRole, "priceText"},
            {StateLabelRole, "stateLabel"}, {TypeLabelRole, "typeLabel"},   {CoverPathRole, "coverPath"},
            {InvoiceSumRole, "invoiceSum"}, {InvoiceOffRole, "invoiceOff"}, {InvoicePaidRole, "invoicePaid"}};
}

} // namespace pagora::orders
