#pragma once

#include <QHash>
#include <QObject>
#include <QQueue>
#include <QString>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace pagora::ui {

class CoverJob;

// Fetches covers through a disk cache and decodes them. Lives on its own thread (see
// CoverImageProvider), so neither the cache's file work nor decoding touches the GUI thread.
// Connections per host count against the process's cap (net::HostSlots, shared with the request
// layer); the rest wait in order.
class CoverLoader : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kCacheBytes = 200LL * 1024 * 1024;
    static constexpr int kTimeoutMs = 20000;

    explicit CoverLoader(QString cacheDirectory, QObject *parent = nullptr);
    ~CoverLoader() override;

    // Thread-safe: queues the job on the loader's thread.
    void post(std::shared_ptr<CoverJob> job);

private:
    void enqueue(const std::shared_ptr<CoverJob> &job);
    void startNext(const QString &host);
    void finished(QNetworkReply *reply, const std::shared_ptr<CoverJob> &job, const QString &host, bool web);
    void ensureManager();
    // Answers the job from the disk cache when it holds the cover; false when it does not.
    bool showStored(const std::shared_ptr<CoverJob> &job);

    QString m_cacheDirectory;
    QNetworkAccessManager *m_manager = nullptr;
    QHash<QString, QQueue<std::shared_ptr<CoverJob>>> m_waiting;
    int m_slotSubscription = 0;
};

} // namespace pagora::ui
