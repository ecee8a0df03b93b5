/*
 * Keeps secrets in memory and saves them to the system keyring or, when that does not answer, to a
 * JSON file. Changes reach m_cache at once, while reads and saves wait in m_ops and run one at a
 * time, each calling its Done to let the next start. The first keyring answer settles the backend:
 * found or not found selects the keyring, anything else the file. m_touched records keys changed
 * by callers, so a read that finishes later cannot bring back an older value.
 */
#include "storage/SecretStore.h"

#include "core/WhenAlive.h"
#include "storage/QtKeychainKeyring.h"
#include "storage/SettingsLogging.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QPromise>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <utility>
#include <memory>

namespace pagora::storage {

namespace {

SecretStore *g_instance = nullptr;
// Shared by all stores in the process, so the fallback warning appears once even if several stores
// switch to the file.
std::atomic_bool g_fallbackAnnounced{false};

const QString kFileName = QStringLiteral("secrets.json");

// Runs on a worker: the whole secret map, owner-only from the first byte written.
QString writeSecretFile(const QString &folder, const QString &path, const QByteArray &bytes)
{
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot create the folder %1").arg(folder);
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failure leaves
    // the previous secrets in place. A failed write() also makes commit() return false, which is
    // why its result is not tested separately.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(bytes);
    if (!file.commit())
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    // QSaveFile keeps the old file's mode; make sure the result is owner-only in every case.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return {};
}

// What the worker hands back. An empty error with no values is a normal outcome: the file does not
// exist yet.
struct FileRead
{
    QHash<QString, QString> values;
    QString error;
};

FileRead readSecretFile(const QString &path)
{
    FileRead result;
    QFile file(path);
    if (!file.exists())
        return result;
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("cannot read %1").arg(path);
        return result;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        result.error = QStringLiteral("the secret file %1 is unreadable; starting empty").arg(path);
        return result;
    }
    const QJsonObject object = doc.object();
    // Values that are not strings are skipped: {"a":"x","b":5} yields only "a".
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.value().isString())
            result.values.insert(it.key(), it.value().toString());
    return result;
}

} // namespace

SecretStore::SecretStore(const QString &service, const QString &fallbackFolder, QObject *parent)
    : QObject(parent), m_keyring(std::make_shared<QtKeychainKeyring>()), m_service(service), m_folder(fallbackFolder)
{
#ifndef PAGORA_HAVE_KEYCHAIN
    // Without keychain support readKey() goes straight to the file. setKeyring() can still turn a
    // keyring on afterwards.
    m_keyringEnabled = false;
#endif
}

SecretStore::~SecretStore()
{
    // The test keeps a store that was already replaced from clearing its successor's registration.
    if (g_instance == this)
        g_instance = nullptr;
}

SecretStore *SecretStore::instance()
{
    return g_instance;
}

void SecretStore::setInstance(SecretStore *store)
{
    g_instance = store;
}

// A null keyring selects the file. Call this before the first read or save, because a backend that
// is already chosen is not reconsidered here.
void SecretStore::setKeyring(std::shared_ptr<Keyring> keyring)
{
    m_keyring = std::move(keyring);
    m_keyringEnabled = m_keyring != nullptr;
}

void SecretStore::abandonKeyring()
{
    if (!m_pendingRead || !*m_pendingRead)
        return;
    // Emptying the shared Done marks the read as answered, so a late keyring callback finds
    // nothing to call and returns. switchToFile() must run before done(), so that the file read is
    // at the head of the queue when the next step starts.
    const Done done = std::exchange(*m_pendingRead, Done());
    m_pendingRead.reset();
    qCDebug(lcPgSettings) << "the keyring did not answer in time";
    switchToFile();
    done();
}

QString SecretStore::fallbackFilePath() const
{
    return QDir(m_folder).filePath(kFileName);
}

// On an idle store the operation starts inside this call, before enqueue() returns.
void SecretStore::enqueue(std::function<void(Done)> op)
{
    m_ops.push_back(std::move(op));
    if (!m_busy)
        runNext();
}

// m_busy stays true from the start of an operation until the queue is found empty, which keeps
// operations from overlapping. Each one must call its Done exactly once: without it the queue
// stalls, and a second call would start two at a time.
void SecretStore::runNext()
{
    if (m_ops.empty()) {
        m_busy = false;
        return;
    }
    m_busy = true;
    auto op = std::move(m_ops.front());
    m_ops.pop_front();
    QPointer<SecretStore> self(this);
    // Posting the next step through the event loop avoids nested calls when an operation finishes
    // immediately, and lets the current one return first.
    op([self] {
        if (self)
            QMetaObject::invokeMethod(self, [self] { self->runNext(); }, Qt::QueuedConnection);
    });
}

QFuture<void> SecretStore::load(const QStringList &keys)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    for (const QString &key : keys)
        enqueue([this, key](Done done) { readKey(key, std::move(done)); });
    // Runs after the key reads queued above. With an empty key list no readKey() has run, so the
    // switch to the file may still have to happen here.
    enqueue([this, promise](Done done) {
        if (m_backend == Backend::unknown && !m_keyringEnabled) {
            switchToFile();
            // switchToFile queued the file read; finish after it.
            enqueue([this, promise](Done inner) {
                m_loaded = true;
                emit loaded();
                promise->finish();
                inner();
            });
            done();
            return;
        }
        m_loaded = true;
        emit loaded();
        promise->finish();
        done();
    });
    return promise->future();
}

// Waits for what is queued at the time of the call; operations added later are not covered.
QFuture<void> SecretStore::whenIdle()
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    enqueue([promise](Done done) {
        promise->finish();
        done();
    });
    return promise->future();
}

// Only puts the file read at the head of the queue without starting it. The callers are inside a
// running operation and must call their Done afterwards. Repeated calls do nothing, so the file is
// not read twice.
void SecretStore::switchToFile()
{
    if (m_backend == Backend::file)
        return;
    m_backend = Backend::file;
    if (!g_fallbackAnnounced.exchange(true)) {
        qCWarning(lcPgSettings).noquote()
            << "no system keyring answered; secrets are kept in an owner-only file:"
            << fallbackFilePath();
    }
    // Read what an earlier run left, before any queued write replaces the file.
    m_ops.push_front([this](Done done) { loadFile(std::move(done)); });
}

// Reads on a pool thread and merges afterwards. If remove("a") came before the merge, "a" is in
// m_touched, so the copy in the file is ignored and the next write drops it. A read error is
// announced, but the queue still moves on.
void SecretStore::loadFile(Done done)
{
    const QString path = fallbackFilePath();
    QPointer<SecretStore> self(this);
    core::whenAlive(QtConcurrent::run([path] { return readSecretFile(path); })
        , this, [self, done](const FileRead &read) {
            if (self) {
                if (!read.error.isEmpty()) {
                    qCWarning(lcPgSettings).noquote() << read.error;
                    emit self->errorOccurred(read.error);
                }
                for (auto it = read.values.cbegin(); it != read.values.cend(); ++it)
                    if (!self->m_touched.contains(it.key()))
                        self->m_cache.insert(it.key(), it.value());
            }
            done();
        });
}

void SecretStore::readKey(const QString &key, Done done)
{
    if (m_backend == Backend::file || !m_keyringEnabled) {
        switchToFile();
        done();
        return;
    }
    // The step ends with the keyring's answer or with abandonKeyring(), whichever comes first.
    auto pending = std::make_shared<Done>(std::move(done));
    m_pendingRead = pending;
    QPointer<SecretStore> self(this);
    m_keyring->read(m_service, key, this, [self, key, pending](Keyring::Status status, const QString &text) {
        if (!self || !*pending)
            return; // given up on: the file answers for the keyring now
        const Done done = std::exchange(*pending, Done());
        // Cleared only if it still refers to this read, so the record of another read is left
        // alone.
        if (self->m_pendingRead == pending)
            self->m_pendingRead.reset();
        switch (status) {
        case Keyring::Status::ok:
            self->m_backend = Backend::keyring;
            if (!self->m_touched.contains(key))
                self->m_cache.insert(key, text);
            break;
        case Keyring::Status::notFound:
            // A missing entry still proves that the keyring works, so the backend is settled just
            // as for a found one.
            self->m_backend = Backend::keyring;
            break;
        default:
            // Only an undecided store falls back. Once the keyring has answered, a failed read is
            // reported and the backend stays, so secrets are not split between two places.
            if (self->m_backend == Backend::unknown) {
                qCDebug(lcPgSettings) << "keyring unavailable";
                self->switchToFile();
            } else {
                const QString message = QStringLiteral("could not read a secret from the keyring");
                qCWarning(lcPgSettings).noquote() << message;
                emit self->errorOccurred(message);
            }
        }
        done();
    });
}

// Writes the whole map, because the file is replaced as a unit; the earlier file content must
// therefore be merged first. The bytes are built here, before the worker starts, so it never
// touches m_cache. With "a" and "b" set in quick succession, the first write may already contain
// both.
void SecretStore::writeFile(Done done, std::function<void(bool)> result)
{
    QJsonObject object;
    for (auto it = m_cache.cbegin(); it != m_cache.cend(); ++it)
        object.insert(it.key(), it.value());
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
    const QString folder = m_folder;
    const QString path = fallbackFilePath();
    QPointer<SecretStore> self(this);
    core::whenAlive(QtConcurrent::run([folder, path, bytes] { return writeSecretFile(folder, path, bytes); })
        , this, [self, done, result](const QString &error) {
            if (self && !error.isEmpty()) {
                qCWarning(lcPgSettings).noquote() << "secret file:" << error;
                emit self->errorOccurred(error);
            }
            result(error.isEmpty());
            done();
        });
}

// A null value means removal. The text is copied into the optional, so the pointer needs to live
// only for this call.
void SecretStore::keyringWrite(const QString &key, const QString *value, Done done,
                               std::function<void(bool)> result)
{
    const bool removing = value == nullptr;
    QPointer<SecretStore> self(this);
    m_keyring->write(m_service, key, value ? std::optional<QString>(*value) : std::nullopt, this,
                     [self, done, result, removing](Keyring::Status status) {
                         // Removing an entry that is not there reaches the wanted state, so it
                         // counts as success.
                         const bool ok = status == Keyring::Status::ok
                             || (removing && status == Keyring::Status::notFound);
                         if (!ok && self) {
                             const QString message = QStringLiteral("could not save a secret in the keyring");
                             qCWarning(lcPgSettings).noquote() << message;
                             emit self->errorOccurred(message);
                         }
                         result(ok);
                         done();
                     });
}

QFuture<bool> SecretStore::setValue(const QString &key, const QString &value)
{
    // Visible in the cache before anything is saved; a failed save is reported through the future
    // and does not undo it.
    m_cache.insert(key, value);
    m_touched.insert(key);
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    auto result = [promise](bool ok) {
        promise->addResult(ok);
        promise->finish();
    };
    // The read serves to settle the backend before the save is run. Its value is ignored, because
    // the key is already in m_touched.
    if (m_backend == Backend::unknown)
        enqueue([this, key](Done done) { readKey(key, std::move(done)); });
    enqueue([this, key, result](Done done) {
        if (m_backend == Backend::keyring) {
            // Takes the value held when the operation runs: after setting "1" and then "2" while
            // both wait, both saves store "2".
            const QString current = m_cache.value(key);
            keyringWrite(key, &current, std::move(done), result);
        } else {
            writeFile(std::move(done), result);
        }
    });
    return promise->future();
}

QFuture<bool> SecretStore::remove(const QString &key)
{
    m_cache.remove(key);
    m_touched.insert(key);
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    auto result = [promise](bool ok) {
        promise->addResult(ok);
        promise->finish();
    };
    if (m_backend == Backend::unknown)
        enqueue([this, key](Done done) { readKey(key, std::move(done)); });
    // The backend is tested when the operation runs, since it may still be undecided when the call
    // is made. For the file, rewriting the map without the key is the removal.
    enqueue([this, key, result](Done done) {
        if (m_backend == Backend::keyring)
            keyringWrite(key, nullptr, std::move(done), result);
        else
            writeFile(std::move(done), result);
    });
    return promise->future();
}

} // namespace pagora::storage
