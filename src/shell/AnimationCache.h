#pragma once

#include <QFuture>
#include <QHash>
#include <QJsonDocument>
#include <QObject>
#include <QStringList>

namespace pagora::shell {

// The decoded JSON animations of the introduction and sign-in screens, read and parsed on the
// worker pool at start-up so those screens show them at once. Nothing waits for it; an asset that
// is not there yet is skipped.
class AnimationCache : public QObject
{
    Q_OBJECT

public:
    static AnimationCache *instance();

    // The animations preloaded at start-up ("assets/images/intro/book.json", ...).
    static QStringList startupAssets();

    // Starts loading; returns at once. Names are asset paths as above (read from ":/<name>").
    void preload(const QStringList &names);
    bool contains(const QString &name) const { return m_documents.contains(name); }
    QJsonDocument document(const QString &name) const { return m_documents.value(name); }
    // Finishes when the last preload() call has loaded (or skipped) everything.
    QFuture<void> whenLoaded() const { return m_done; }

signals:
    void loaded(const QString &name);

private:
    explicit AnimationCache(QObject *parent = nullptr);

    QHash<QString, QJsonDocument> m_documents;
    QFuture<void> m_done;
};

} // namespace pagora::shell
