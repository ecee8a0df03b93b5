#pragma once

#include "core/search/BookTextIndex.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QPromise>
#include <QString>

#include <memory>

namespace pagora::reader {

// Search inside a stored book without the service. The book's words are indexed once, on the
// worker pool, from its stored e-book document, and the index is kept in the store beside the
// book's pages (storage::SearchIndexCollection), so later openings load it instead of building it.
// Queries run on the pool against the loaded index.
class LocalBookSearch : public QObject
{
    Q_OBJECT
public:
    explicit LocalBookSearch(QObject *parent = nullptr);

    // The pages where the query is found, in page order. Asked before the index is there, the
    // query waits for it. No stored document gives no results.
    QFuture<QList<core::PageHits>> find(const QString &bookToken, const QString &query);
    // Starts loading (or building) the book's index if it is not there yet.
    void prepare(const QString &bookToken);

    bool hasIndex() const { return m_index != nullptr; }
    // How often the index had to be built from the document in this object (tests).
    int builds() const { return m_builds; }

signals:
    void indexReady();

private:
    struct Waiting
    {
        QString query;
        std::shared_ptr<QPromise<QList<core::PageHits>>> promise;
    };
    void build(const QString &bookToken);
    void ready(const QString &bookToken, std::shared_ptr<const core::BookTextIndex> index);
    static QFuture<QList<core::PageHits>> run(std::shared_ptr<const core::BookTextIndex> index, const QString &query);

    QString m_token;
    std::shared_ptr<const core::BookTextIndex> m_index;
    bool m_loading = false;
    QList<Waiting> m_waiting;
    int m_builds = 0;
};

} // namespace pagora::reader
