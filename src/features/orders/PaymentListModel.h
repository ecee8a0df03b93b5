#pragma once

#include "features/orders/OrderLinesModel.h"
#include "records/Paymentable.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace pagora::orders {

// The user's payments on the order tracking screen: one card each, with its date, time and lines.
class PaymentListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by OrderTrackingController")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        DateRole = Qt::UserRole + 1,
        TimeRole,
        OrdersRole,
    };

    explicit PaymentListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_payments.size()); }
    void setPayments(const QList<records::Paymentable> &payments);
    // The lines of one payment (owned by this model).
    OrderLinesModel *ordersAt(int row) const;

signals:
    void countChanged();

private:
    QList<records::Paymentable> m_payments;
    QList<OrderLinesModel *> m_lines;
};

} // namespace pagora::orders
