/*
 * Declares a read-only list model with a row for each order of a payment, read from QML by role
 * name.
 */
#pragma once

#include "records/Paymentable.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace pagora::orders {

// The lines of one payment on the order tracking screen, each with the payment's invoice.
class OrderLinesModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by PaymentListModel")

public:
    enum Role {
        // Starts above Qt::UserRole to keep clear of Qt's own roles. A new role also needs a case
        // in data() and a name in roleNames().
        TitleRole = Qt::UserRole + 1,
        PublisherRole,
        PriceTextRole,
        StateLabelRole,
        TypeLabelRole,
        CoverPathRole,
        InvoiceSumRole,
        InvoiceOffRole,
        InvoicePaidRole,
    };

    explicit OrderLinesModel(const records::Paymentable &payment, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    // A copy, so the rows do not depend on the caller's payment staying alive.
    records::Paymentable m_payment;
};

} // namespace pagora::orders
