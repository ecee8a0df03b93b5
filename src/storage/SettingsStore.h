#pragma once

#include "core/FutureFanOut.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QVariant>
#include <QVariantMap>

namespace pagora::storage {

class SecretStore;

// The key-value settings of the client: one JSON file (settings.json) in a folder. The in-memory
// map is the truth, so a read right after a write sees the new value; the file is rewritten in
// the background (one writer thread, atomic replace). The key "Token" never touches that file: it
// reads and writes through the SecretStore.
class SettingsStore : public QObject
{
    Q_OBJECT
public:
    static inline const QString kFileName = QStringLiteral("settings.json");

    explicit SettingsStore(QObject *parent = nullptr);
    ~SettingsStore() override;

    // The process-wide store. Until open() is called it only keeps values in memory.
    static SettingsStore *instance();
    static void setInstance(SettingsStore *store);

    // Start-up step: reads `folder`/settings.json (a small file) and starts loading the secrets.
    // A corrupt file is moved aside as settings.json.broken-<time> and the store starts empty.
    // Returns false, with lastError() and errorOccurred(), when the folder cannot be used; the
    // store then works in memory.
    bool open(const QString &folder, SecretStore *secrets = nullptr);
    // Finishes once the secrets are in the cache (value("Token") is then immediate).
    // Each call gives a future of its own, so every caller may attach its continuation.
    QFuture<void> whenReady() const { return m_ready.future(); }
    bool isReady() const { return m_ready.isFinished(); }

    QVariant value(const QString &key, const QVariant &defaultValue = {}) const;
    bool contains(const QString &key) const;
    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);
    QStringList keys() const;

    // Finishes (true when the file was written) once every change made so far is on disk; a future
    // of its own for each caller.
    QFuture<bool> flush();

    QString filePath() const { return m_path; }
    QString lastError() const { return m_lastError; }
    SecretStore *secrets() const { return m_secrets; }

    static bool isSecretKey(const QString &key);

signals:
    void valueChanged(const QString &key);
    void errorOccurred(const QString &message);

private:
    void scheduleSave();
    void saveNow();
    void reportError(const QString &message);

    QString m_folder;
    QString m_path;
    QVariantMap m_values;
    SecretStore *m_secrets = nullptr;
    core::FutureFanOut<void> m_ready;
    QThreadPool m_writer;
    core::FutureFanOut<bool> m_lastWrite;
    bool m_saveScheduled = false;
    QString m_lastError;
};

} // namespace pagora::storage
