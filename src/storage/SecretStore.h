#pragma once

#include "storage/Keyring.h"

#include <QFuture>
#include <QHash>
#include <QSet>
#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>

namespace pagora::storage {


// What the owner-only file held when it was read.
struct SecretFileContent
{
    bool exists = false;
    QHash<QString, QString> values;
    QString error;
};

// Keeps secrets (the access token) out of plain files and logs. The system keyring (QtKeychain)
// is used when one answers; where none does (no session bus: it fails within milliseconds) the
// secrets go to an owner-only (0600) file, announced by one warning line that names no secret.
//
// Keyring calls are asynchronous, so the store keeps a cache: after load() has finished, value()
// answers at once, and setValue()/remove() update the cache at once and write in the background,
// in call order.
class SecretStore : public QObject
{
    Q_OBJECT
public:
    enum class Backend { unknown, keyring, file };
    Q_ENUM(Backend)

    // The access token (settings key "Token") and the reader's token (record "auth" of the
    // collection "auth").
    static inline const QString kTokenKey = QStringLiteral("Token");
    static inline const QString kAuthRecordKey = QStringLiteral("auth/auth");

    // `service` names the keyring entries; `fallbackFolder` holds the 0600 file when needed.
    SecretStore(const QString &service, const QString &fallbackFolder, QObject *parent = nullptr);
    ~SecretStore() override;

    // The process-wide store (none until the start-up installs one).
    static SecretStore *instance();
    static void setInstance(SecretStore *store);

    // Tests: skip the keyring and use the file at once.
    void setKeyringEnabled(bool enabled) { m_keyringEnabled = enabled; }
    // Tests: a keyring of their own (one that answers late, or never). Before load().
    void setKeyring(std::shared_ptr<Keyring> keyring);

    // A keyring that has not answered a read yet is given up for this run: the secrets go to
    // the owner-only file from now on (announced once, like a keyring that is not there at
    // all), and load() finishes from the file. A write it has not answered counts as refused:
    // the file keeps every secret from then on. Nothing happens once the keyring has answered
    // everything it was asked. Its late answers are ignored.
    void abandonKeyring();

    // Reads `keys` into the cache. The first keyring answer decides the backend.
    QFuture<void> load(const QStringList &keys = {kTokenKey, kAuthRecordKey});
    bool isLoaded() const { return m_loaded; }
    Backend backend() const { return m_backend; }
    // Whether a keyring read was given up on this run (abandonKeyring): what the keyring holds
    // was not read, so a sign-in kept there looks like none.
    bool keyringReadGivenUp() const { return m_keyringReadGivenUp; }

    bool contains(const QString &key) const { return m_cache.contains(key); }
    QString value(const QString &key) const { return m_cache.value(key); }

    // Cache at once; the returned future finishes (true on success) once the write is done.
    QFuture<bool> setValue(const QString &key, const QString &value);
    QFuture<bool> remove(const QString &key);
    // Finishes when every write requested so far is done.
    QFuture<void> whenIdle();

    QString fallbackFilePath() const;

    // False while the last write of `key` failed everywhere (keyring and file): its value lives
    // in this run's memory only and is gone after a restart.
    bool isKept(const QString &key) const { return !m_unkept.contains(key); }

signals:
    void loaded();
    void errorOccurred(const QString &message);

private:
    using Done = std::function<void()>;
    void enqueue(std::function<void(Done)> op);
    void runNext();
    void readKey(const QString &key, Done done);
    static void announceFallback(const QString &why, const QString &path);
    void decideBackend(const QString &key);
    void startProbe();
    void applyProbe(Done done);
    void takeFileValues(const QHash<QString, QString> &values, const QString &error);
    void switchToFile();
    void loadFile(Done done);
    void writeFile(Done done, std::function<void(bool)> result);
    void keyringWrite(const QString &key, const QString *value, Done done,
                      std::function<void(bool)> result);

    std::shared_ptr<Keyring> m_keyring;
    // The keyring read under way: its step's `done`, taken by whichever comes first, the answer
    // or abandonKeyring().
    std::shared_ptr<Done> m_pendingRead;
    // The keyring write under way: its answer, taken by the keyring or by abandonKeyring().
    std::shared_ptr<std::function<void(Keyring::Status)>> m_pendingWrite;
    QString m_service;
    QString m_folder;
    bool m_keyringEnabled = true;
    Backend m_backend = Backend::unknown;
    bool m_keyringReadGivenUp = false;
    bool m_loaded = false;
    QHash<QString, QString> m_cache;
    QSet<QString> m_touched; // set or removed in this run: later reads must not undo that
    QSet<QString> m_unkept;
    QFuture<SecretFileContent> m_probe;
    bool m_probeStarted = false;
    bool m_probeApplied = false;
    std::deque<std::function<void(Done)>> m_ops;
    bool m_busy = false;
};

} // namespace pagora::storage
