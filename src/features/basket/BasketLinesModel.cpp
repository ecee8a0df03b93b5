/*
 * Holds the basket's orders in one flat list and turns each into the texts a QML row shows, with
 * the wording taken from BasketTexts. The controller replaces the list after a fetch, takes a line
 * out when its removal starts and puts it back if the service refuses. Every change is wrapped in
 * the matching begin and end calls and followed by countChanged, so views and the count property
 * stay in step with the list.
 */
#include "features/basket/BasketLinesModel.h"

#include "features/basket/BasketTexts.h"

namespace pagora::basket {

BasketLinesModel::BasketLinesModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int BasketLinesModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_orders.size());
}

QVariant BasketLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_orders.size())
        return {};
    const records::Order &order = m_orders.at(index.row());
    const records::Book book = order.book.value_or(records::Book());
    const QString kind = order.type.value_or(QString());
    switch (role) {
    case TitleRole: return book.title.value_or(QString());
    case AuthorsRole: return BasketTexts::getAuthorsList(book.authors);
    case KindTitleRole: return BasketTexts::setType(kind);
    case PriceTextRole: return BasketTexts::setPrice(kind, book);
    case CoverPathRole: return book.coverPath;
    case BookTokenRole: return book.token.value_or(QString());
    case OrderTokenRole: return order.token.value_or(QString());
    }
    return {};
}

QHash<int, QByteArray> BasketLinesModel::roleNames() const
{
    return {{TitleRole, "title"},         {AuthorsRole, "authors"},     {KindTitleRole, "kindTitle"},
            {PriceTextRole, "priceText"}, {CoverPathRole, "coverPath"}, {BookTokenRole, "bookToken"},
            {OrderTokenRole, "orderToken"}};
}

void BasketLinesModel::setOrders(const QList<records::Order> &orders)
{
    beginResetModel();
    m_orders = orders;
    endResetModel();
    emit countChanged();
}

std::optional<records::Order> BasketLinesModel::takeAt(int row)
{
    if (row < 0 || row >= m_orders.size())
        return std::nullopt;
    // The row must be announced before the list changes, as QAbstractItemModel demands.
    beginRemoveRows({}, row, row);
    records::Order order = m_orders.takeAt(row);
    endRemoveRows();
    emit countChanged();
    return order;
}

void BasketLinesModel::append(const records::Order &order)
{
    insert(int(m_orders.size()), order);
}

void BasketLinesModel::insert(int row, const records::Order &order)
{
    // Clamped, because the list may have shrunk since the row was noted: with 3 lines, row 5
    // becomes 3 (the end) and -1 becomes 0.
    const int at = qBound(0, row, int(m_orders.size()));
    beginInsertRows({}, at, at);
    m_orders.insert(at, order);
    endInsertRows();
    emit countChanged();
}

} // namespace pagora::basket
