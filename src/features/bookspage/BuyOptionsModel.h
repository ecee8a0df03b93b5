#pragma once

#include "records/BooksPageModel.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace pagora::bookspage {

// The rows of the buy options sheet: three rentals, the e-book and the printed book, in that
// order, without the forms whose price is -1 (not offered). Each row keeps its place number
// (0..4), so the selection survives rows being left out.
class BuyOptionsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { OptionRole = Qt::UserRole + 1, TitleRole, PriceRole, KindRole, MarkRole, SelectedRole, LoadingRole };

    struct Option
    {
        int option = 0;
        QString title;   // as written, Latin digits
        qint64 price = 0;
        QString kind;
        QString mark;    // "3", "6", "12", "forever" or "book"
    };

    explicit BuyOptionsModel(QObject *parent = nullptr);

    // The offered rows of a book: a price of -1, or none at all, leaves its row out.
    static QList<Option> optionsOf(const records::BooksPageModel &book);
    // The title of a row as written (Latin digits); row 4 depends on `hasFile`.
    static QString titleOf(int option, bool hasFile);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_options.size()); }
    const QList<Option> &options() const { return m_options; }
    void setBook(const records::BooksPageModel &book);
    // The selected place and whether its request runs: repaints the rows concerned.
    void setSelection(int selected, bool loading);
    // The kind sent for a place; empty for an unknown one.
    static QString kindOf(int option);

signals:
    void countChanged();

private:
    QList<Option> m_options;
    int m_selected = -1;
    bool m_loading = false;
};

} // namespace pagora::bookspage
