/*
 * Serves one list of label and value rows to a view. setRows swaps the whole list inside a model
 * reset, and data and valueOf both read from that list.
 */
#include "features/bookspage/LabelValueModel.h"

namespace pagora::bookspage {

LabelValueModel::LabelValueModel(QObject *parent) : QAbstractListModel(parent) {}

int LabelValueModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant LabelValueModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case LabelRole: return row.label;
    case ValueRole: return row.value;
    case TappableRole: return row.tappable;
    }
    return {};
}

QHash<int, QByteArray> LabelValueModel::roleNames() const
{
    return {{LabelRole, "label"}, {ValueRole, "value"}, {TappableRole, "tappable"}};
}

void LabelValueModel::setRows(const QList<Row> &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
    emit countChanged();
}

QString LabelValueModel::valueOf(const QString &label) const
{
    // Exact, case-sensitive match where the first of several equal labels wins. An unknown label
    // gives an empty string, just like a row whose value is empty.
    for (const Row &row : m_rows) {
        if (row.label == label)
            return row.value;
    }
    return {};
}

} // namespace pagora::bookspage
