#pragma once

#include "features/library/DownloadModel.h"
#include "records/LibraryBookModel.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace pagora::library {

// The library as the screen lists it: one row per book with what its cover, texts, expiry chip
// and download button show. The storing state of each book lives here too, by book token; it
// outlasts a new list (a book that comes back keeps its state).
class LibraryBookListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by LibraryController")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        BookTokenRole = Qt::UserRole + 1,
        TitleRole,
        AuthorsRole,
        CoverRole,
        HasExpireRole,
        ExpireDaysRole,
        DownloadProgressRole,
        IsDownloadingRole,
        ApiIsDownloadingRole,
        ApiDownloadProgressRole,
        IsStoredRole,
        RecordRole,
    };
    Q_ENUM(Role)

    explicit LibraryBookListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_books.size()); }
    const QList<records::LibraryBookModel> &books() const { return m_books; }
    void setBooks(const QList<records::LibraryBookModel> &books);
    const records::LibraryBookModel *bookAt(int row) const;
    int rowOf(const QString &bookToken) const;

    // Adds a fresh storing state for every listed book that has none.
    void initLibrary();
    bool hasDownload(const QString &bookToken) const { return m_downloads.contains(bookToken); }
    // The book's storing state (made fresh when missing). Call changed() after changing it.
    DownloadModel &download(const QString &bookToken);
    const DownloadModel *findDownload(const QString &bookToken) const;
    // Tells the views that the book's storing state changed.
    void changed(const QString &bookToken);

    // The current time for the expiry chip (the Timers clock).
    void setNow(std::function<qint64()> now) { m_now = std::move(now); }

    // Whole days from now until expireAtMs, truncated towards zero (negative after expiry).
    static int daysUntil(qint64 expireAtMs, qint64 nowMs);
    // The authors' "title" values joined with ", ".
    static QString getAuthorsList(const QVariant &authors);

signals:
    void countChanged();

private:
    QList<records::LibraryBookModel> m_books;
    QHash<QString, DownloadModel> m_downloads;
    std::function<qint64()> m_now;
};

} // namespace pagora::library
