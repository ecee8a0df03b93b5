/*
 * Keeps the payments and, at the same row, a model of each payment's order lines. setPayments()
 * alone changes the two lists, which keeps them equally long, so data() can index both after one
 * row check.
 */
#include "features/orders/PaymentListModel.h"

#include "core/PgJalali.h"

namespace pagora::orders {

PaymentListModel::PaymentListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int PaymentListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_payments.size());
}

QVariant PaymentListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_payments.size())
        return {};
    // Date and time both use local time, so the day can shift: 22:00 UTC at +03:30 shows as 01:30
    // on the next day.
    const QDateTime at = m_payments.at(index.row()).createdAt.toLocalTime();
    switch (role) {
    case DateRole: return core::PgJalali::gregorianToJalaliSlash(at.date());
    case TimeRole: return core::PgJalali::gettime(at);
    case OrdersRole: return QVariant::fromValue<QObject *>(m_lines.at(index.row()));
    }
    return {};
}

QHash<int, QByteArray> PaymentListModel::roleNames() const
{
    return {{DateRole, "dateText"}, {TimeRole, "timeText"}, {OrdersRole, "orders"}};
}

void PaymentListModel::setPayments(const QList<records::Paymentable> &payments)
{
    beginResetModel();
    // Line models handed out earlier through ordersAt() or OrdersRole are destroyed here, so their
    // pointers must not be kept across a call.
    qDeleteAll(m_lines);
    m_lines.clear();
    m_payments = payments;
    for (const records::Paymentable &payment : m_payments)
        m_lines.append(new OrderLinesModel(payment, this));
    endResetModel();
    emit countChanged();
}

OrderLinesModel *PaymentListModel::ordersAt(int row) const
{
    return row >= 0 && row < m_lines.size() ? m_lines.at(row) : nullptr;
}

} // namespace pagora::orders
