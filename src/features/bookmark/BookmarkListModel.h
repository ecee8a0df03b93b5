#pragma once

#include "records/BooksPageModel.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace pagora::bookmark {

// The bookmarked books: token, medium cover, title, the authors line and the price.
class BookmarkListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { TokenRole = Qt::UserRole + 1, CoverRole, TitleRole, AuthorsRole, PriceRole };

    explicit BookmarkListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_books.size()); }
    const QList<records::BooksPageModel> &books() const { return m_books; }
    void setBooks(const QList<records::BooksPageModel> &books);
    // Takes the row out and gives it back (nothing for a row that is not there).
    std::optional<records::BooksPageModel> takeAt(int row);
    void append(const records::BooksPageModel &book);
    int indexOf(const QString &token) const;

    // The authors' titles joined with ", "; empty without authors.
    static QString getAuthorsList(const records::BooksPageModel &book);

signals:
    void countChanged();

private:
    QList<records::BooksPageModel> m_books;
};

} // namespace pagora::bookmark
