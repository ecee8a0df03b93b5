#pragma once

#include "records/SearchBookDataModel.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace pagora::search {

// The quick-search results under the search bar: each book's token, medium cover, and its title,
// authors and publisher as styled text with the query's words in the highlight colour, and the
// ISBN line.
class SearchResultsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { TokenRole = Qt::UserRole + 1, CoverRole, TitleRole, AuthorsRole, PublisherRole, IsbnRole };

    // The highlight colour of the query's words (the primary colour).
    static inline const QString kHighlightColor = QStringLiteral("#ff7c09");

    explicit SearchResultsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_books.size()); }
    const QList<records::SearchBookDataModel> &books() const { return m_books; }

    // The query whose words are highlighted.
    void setQuery(const QString &query);
    void append(const QList<records::SearchBookDataModel> &books);
    void clear();

    // The authors' titles joined with ", ".
    static QString authorsText(const records::SearchBookDataModel &entry);

signals:
    void countChanged();

private:
    QList<records::SearchBookDataModel> m_books;
    QString m_query;
};

} // namespace pagora::search
