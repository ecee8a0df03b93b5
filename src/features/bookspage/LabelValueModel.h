/*
 * A flat, read-only list model whose rows are replaced as a whole through setRows. Views read the
 * rows by role, and code can look a value up by its label. countChanged follows each replacement,
 * even when the number of rows stays the same.
 */
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace pagora::bookspage {

// Rows of a label and a value: the facts card and the authors sheet.
class LabelValueModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { LabelRole = Qt::UserRole + 1, ValueRole, TappableRole };

    struct Row
    {
        QString label;
        QString value;
        // The model only passes this on to the view; reacting to a tap is left to others.
        bool tappable = false;
    };

    explicit LabelValueModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    void setRows(const QList<Row> &rows);
    const QList<Row> &rows() const { return m_rows; }
    Q_INVOKABLE QString valueOf(const QString &label) const;

signals:
    void countChanged();

private:
    QList<Row> m_rows;
};

} // namespace pagora::bookspage
