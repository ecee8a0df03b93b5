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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A full disk shows here first; committing a short file would lose every secret at once.
    if (file.write(bytes) != bytes.size())
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    if (!file.commit())
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    // QSaveFile keeps the old file's mode; make sure the result is owner-only in every case.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return {};
}

using FileRead = SecretFileContent;

FileRead readSecretFile(const QString &path)
{
    FileRead result;
    QFile file(path);
    if (!file.exists())
        return result;
    result.exists = true;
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
    if (m_pendingWrite && *m_pendingWrite) {
        // A write the keyring holds on to (its prompt left open) is taken as refused: the file
        // keeps the secret now, rather than nowhere if the client is closed meanwhile.
        const auto take = std::exchange(*m_pendingWrite, {});
        m_pendingWrite.reset();
        qCDebug(lcPgSettings) << "the keyring did not take a secret in time";
        take(Keyring::Status::failed);
        return;
    }
    if (!m_pendingRead || !*m_pendingRead)
        return;
    const Done done = std::exchange(*m_pendingRead, Done());
    m_pendingRead.reset();
    qCDebug(lcPgSettings) << "the keyring did not answer in time";
    m_keyringReadGivenUp = true;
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
    startProbe();
    for (const QString &key : keys)
        enqueue([this, key](Done done) { readKey(key, std::move(done)); });
    enqueue([this](Done done) { applyProbe(std::move(done)); });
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

void SecretStore::decideBackend(const QString &key)
{
    startProbe();
    enqueue([this, key](Done done) { readKey(key, std::move(done)); });
    enqueue([this](Done done) { applyProbe(std::move(done)); });
}

void SecretStore::startProbe()
{
    if (m_probeStarted)
        return;
    m_probeStarted = true;
    // Read alongside the keyring's first answers, so that a slow keyring is asked as early as
    // before.
    const QString path = fallbackFilePath();
    m_probe = QtConcurrent::run([path] { return readSecretFile(path); });
}

void SecretStore::applyProbe(Done done)
{
    if (m_probeApplied) {
        done();
        return;
    }
    QPointer<SecretStore> self(this);
    core::whenAlive(m_probe, this, [self, done](const FileRead &read) {
        if (self && !std::exchange(self->m_probeApplied, true) && read.exists
            && self->m_backend != Backend::file) {
            // Once secrets went to the file (no keyring, or one that refused them), the file
            // holds the current ones: a keyring that is back, or one that still has an older
            // entry, must not answer for them (a sign-out kept only in the file would be undone).
            self->m_backend = Backend::file;
            announceFallback(QStringLiteral("secrets are kept in the owner-only file of an earlier run:"),
                             self->fallbackFilePath());
            for (auto it = self->m_cache.begin(); it != self->m_cache.end();) {
                if (!self->m_touched.contains(it.key()) && !read.values.contains(it.key()))
                    it = self->m_cache.erase(it);
                else
                    ++it;
            }
            self->takeFileValues(read.values, read.error);
        }
        done();
    });
}

void SecretStore::takeFileValues(const QHash<QString, QString> &values, const QString &error)
{
    if (!error.isEmpty()) {
        qCWarning(lcPgSettings).noquote() << error;
        emit errorOccurred(error);
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (!m_touched.contains(it.key()))
            m_cache.insert(it.key(), it.value());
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

void SecretStore::announceFallback(const QString &why, const QString &path)
{
    if (!g_fallbackAnnounced.exchange(true))
        qCWarning(lcPgSettings).noquote() << why << path;
}

void SecretStore::switchToFile()
{
    if (m_backend == Backend::file)
        return;
    m_backend = Backend::file;
    announceFallback(QStringLiteral("no system keyring answered; secrets are kept in an owner-only file:"),
                     fallbackFilePath());
    // Read what an earlier run left, before any queued write replaces the file.
    m_ops.push_front([this](Done done) { loadFile(std::move(done)); });
}

void SecretStore::loadFile(Done done)
{
    const QString path = fallbackFilePath();
    QPointer<SecretStore> self(this);
    core::whenAlive(QtConcurrent::run([path] { return readSecretFile(path); })
        , this, [self, done](const FileRead &read) {
            if (self)
                self->takeFileValues(read.values, read.error);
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

void SecretStore::keyringWrite(const QString &key, const QString *value, Done done,
                               std::function<void(bool)> result)
{
    QPointer<SecretStore> self(this);
    // The answer, taken once: by the keyring, or by abandonKeyring() as a refusal.
    auto answer = std::make_shared<std::function<void(Keyring::Status)>>(
        [self, done, result, removing = value == nullptr](Keyring::Status status) {
            const bool ok = status == Keyring::Status::ok || (removing && status == Keyring::Status::notFound);
            if (ok || !self) {
                result(ok);
                done();
                return;
            }
            // A keyring that will not take a secret (a new keyring's password prompt cancelled,
            // access refused, no answer at all) is no place for the sign-in: from now on the
            // owner-only file keeps every secret, this one included. A refused removal goes the
            // same way, so the entry left in the keyring is not read again.
            self->m_backend = Backend::file;
            announceFallback(QStringLiteral("the system keyring refused a secret; secrets "
                                            "are kept in an owner-only file:"),
                             self->fallbackFilePath());
            self->writeFile(done, result);
        });
    m_pendingWrite = answer;
    m_keyring->write(m_service, key, value ? std::optional<QString>(*value) : std::nullopt, this,
                     [self, answer](Keyring::Status status) {
                         if (!*answer)
                             return; // given up on: the file has the secret
                         const auto take = std::exchange(*answer, {});
                         if (self && self->m_pendingWrite == answer)
                             self->m_pendingWrite.reset();
                         take(status);
                     });
}

QFuture<bool> SecretStore::setValue(const QString &key, const QString &value)
{
    m_cache.insert(key, value);
    m_touched.insert(key);
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    auto result = [self = QPointer<SecretStore>(this), key, promise](bool ok) {
        if (self) {
            if (ok)
                self->m_unkept.remove(key);
            else
                self->m_unkept.insert(key);
        }
        promise->addResult(ok);
        promise->finish();
    };
    if (m_backend == Backend::unknown)
        decideBackend(key);
    enqueue([this, key, result](Done done) {
        if (m_backend == Backend::keyring) {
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
    auto result = [self = QPointer<SecretStore>(this), key, promise](bool ok) {
        if (self) {
            if (ok)
                self->m_unkept.remove(key);
            else
                self->m_unkept.insert(key);
        }
        promise->addResult(ok);
        promise->finish();
    };
    if (m_backend == Backend::unknown)
        decideBackend(key);
    enqueue([this, key, result](Done done) {
        if (m_backend == Backend::keyring)
            keyringWrite(key, nullptr, std::move(done), result);
        else
            writeFile(std::move(done), result);
    });
    return promise->future();
}

} // namespace pagora::storage
