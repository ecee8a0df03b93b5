#pragma once

#include "records/Order.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace pagora::basket {

// The basket lines on screen. Removal takes a line out at once, before the service answers.
class BasketLinesModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by ShoppingCartController")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        AuthorsRole,
        KindTitleRole,
        PriceTextRole,
        CoverPathRole,
        BookTokenRole,
        OrderTokenRole,
    };

    explicit BasketLinesModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_orders.size()); }
    const QList<records::Order> &orders() const { return m_orders; }
    void setOrders(const QList<records::Order> &orders);
    // Takes the line out and gives it back; nothing for a row that is not there.
    std::optional<records::Order> takeAt(int row);
    void append(const records::Order &order);
    // Puts the line at `row` (at the end when past it).
    void insert(int row, const records::Order &order);

signals:
    void countChanged();

private:
    QList<records::Order> m_orders;
};

} // namespace pagora::basket
