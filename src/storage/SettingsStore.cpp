/*
 * Holds the settings in a map and mirrors that map to a JSON file. A change goes into the map,
 * scheduleSave() queues saveNow() on the event loop, and saveNow() hands a serialized snapshot to
 * the single writer thread, whose outcome reaches flush() through m_lastWrite. The token key is
 * routed to the SecretStore instead. open() has to come before changes that should be kept: while
 * m_path is empty, nothing is written.
 */
#include "storage/SettingsStore.h"

#include "core/WhenAlive.h"
#include "storage/SecretStore.h"
#include "storage/SettingsLogging.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QPromise>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

namespace pagora::storage {

namespace {

// Not owned. The destructor clears it when it points to the store being destroyed.
SettingsStore *g_instance = nullptr;

QFuture<void> finishedVoid()
{
    QPromise<void> promise;
    promise.start();
    promise.finish();
    return promise.future();
}

// The constructor uses this with true, so flush() reports success when no write was ever needed.
QFuture<bool> finishedBool(bool value)
{
    QPromise<bool> promise;
    promise.start();
    promise.addResult(value);
    promise.finish();
    return promise.future();
}

// Runs on the writer thread.
QString writeSettingsFile(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and replaces the target in commit(), so an early return
    // leaves the previous settings intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // The settings hold personal data (phone, e-mail, address): owner-only from the first byte.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size())
        return file.errorString();
    if (!file.commit())
        return file.errorString();
    // QSaveFile keeps an older file's mode; make sure the result is owner-only in every case.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // No error text means success; saveNow() turns that into true.
    return {};
}

} // namespace

// m_ready starts out finished, so whenReady() does not block a caller when open() was never
// called.
SettingsStore::SettingsStore(QObject *parent)
    : QObject(parent), m_ready(finishedVoid()), m_lastWrite(finishedBool(true))
{
    // One writer keeps the snapshots in order.
    m_writer.setMaxThreadCount(1);
}

SettingsStore::~SettingsStore()
{
    // The queued saveNow() call is dropped with this object, so a pending change has to be handed
    // to the writer here, before waiting for it.
    if (m_saveScheduled)
        saveNow();
    m_writer.waitForDone();
    if (g_instance == this)
        g_instance = nullptr;
}

SettingsStore *SettingsStore::instance()
{
    if (!g_instance) {
        // Created on the first call that finds no installed store. It has no path, so it works in
        // memory unless someone opens it.
        static SettingsStore fallback;
        g_instance = &fallback;
    }
    return g_instance;
}

void SettingsStore::setInstance(SettingsStore *store)
{
    g_instance = store;
}

bool SettingsStore::isSecretKey(const QString &key)
{
    return key == SecretStore::kTokenKey;
}

void SettingsStore::reportError(const QString &message)
{
    // Stored before the signal goes out, so a connected slot can already read lastError().
    m_lastError = message;
    qCWarning(lcPgSettings).noquote() << message;
    emit errorOccurred(message);
}

// The secret store is set up before the folder is checked, so the token and whenReady() work even
// when the folder turns out to be unusable.
bool SettingsStore::open(const QString &folder, SecretStore *secrets)
{
    m_folder = folder;
    m_path = QDir(folder).filePath(kFileName);
    m_values.clear();

    // The order of choice is the caller's store, then the process-wide one, then a new one. A new
    // one is a child of this object and is installed process-wide so that other code shares its
    // cache.
    m_secrets = secrets ? secrets : SecretStore::instance();
    if (!m_secrets) {
        m_secrets = new SecretStore(QStringLiteral("Pagora"), folder, this);
        SecretStore::setInstance(m_secrets);
    }
    m_ready = core::FutureFanOut<void>(m_secrets->isLoaded() ? finishedVoid() : m_secrets->load());

    const QFileInfo dirInfo(folder);
    if (!QDir().mkpath(folder) || !dirInfo.isDir()) {
        reportError(QStringLiteral("Cannot use the settings folder %1: it cannot be created. "
                                   "Settings will not be kept after this run.").arg(folder));
        // An empty path is what turns saving off: scheduleSave() and saveNow() both return on it.
        m_path.clear();
        return false;
    }

    QFile file(m_path);
    // A missing file is the normal first run, with an empty map and no error.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        reportError(QStringLiteral("Cannot read the settings file %1: %2").arg(m_path, file.errorString()));
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();

    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    // Well-formed JSON whose top level is not an object, such as [1,2], counts as damaged too.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        const QString aside = m_path + QStringLiteral(".broken-")
            + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmsszzz"));
        const bool moved = QFile::rename(m_path, aside);
        qCWarning(lcPgSettings).noquote()
            << "settings file is damaged; starting with defaults"
            << (moved ? QStringLiteral("(kept as %1)").arg(aside)
                      : QStringLiteral("(could not move it aside)"));
        return true;
    }
    m_values = doc.object().toVariantMap();
    // A token from an older file layout must not stay on disk in clear.
    if (m_values.contains(SecretStore::kTokenKey)) {
        // take() removes the token from the map, so the save scheduled below rewrites the file
        // without it. The secret store may still be loading here; it keeps a value set in this run
        // over one it reads later.
        const QString token = m_values.take(SecretStore::kTokenKey).toString();
        m_secrets->setValue(SecretStore::kTokenKey, token);
        scheduleSave();
    }
    return true;
}

QVariant SettingsStore::value(const QString &key, const QVariant &defaultValue) const
{
    if (isSecretKey(key)) {
        if (m_secrets && m_secrets->contains(key))
            return m_secrets->value(key);
        // Reached when the secret store is absent or has no token; the map can hold one that was
        // set while there was no secret store.
        return m_values.value(key, defaultValue);
    }
    return m_values.value(key, defaultValue);
}

bool SettingsStore::contains(const QString &key) const
{
    if (isSecretKey(key))
        return (m_secrets && m_secrets->contains(key)) || m_values.contains(key);
    return m_values.contains(key);
}

QStringList SettingsStore::keys() const
{
    QStringList list = m_values.keys();
    if (m_secrets && m_secrets->contains(SecretStore::kTokenKey)
        && !list.contains(SecretStore::kTokenKey))
        list.append(SecretStore::kTokenKey);
    return list;
}

// valueChanged is emitted on every call, even when the new value equals the old one.
void SettingsStore::setValue(const QString &key, const QVariant &value)
{
    if (isSecretKey(key) && m_secrets) {
        m_secrets->setValue(key, value.toString());
        emit valueChanged(key);
        return;
    }
    // Without a secret store (never opened) the token stays in memory only: scheduleSave
    // writes nothing while there is no file.
    m_values.insert(key, value);
    scheduleSave();
    emit valueChanged(key);
}

// Removing an ordinary key that is not there neither saves nor signals. For the token with a
// secret store, the signal is sent whether or not a token existed.
void SettingsStore::remove(const QString &key)
{
    if (isSecretKey(key) && m_secrets) {
        m_secrets->remove(key);
        emit valueChanged(key);
        return;
    }
    if (m_values.remove(key) == 0)
        return;
    scheduleSave();
    emit valueChanged(key);
}

void SettingsStore::scheduleSave()
{
    // The flag stays set until saveNow() runs: of ten setValue() calls in a row, the first queues
    // the save and the other nine return here.
    if (m_path.isEmpty() || m_saveScheduled)
        return;
    m_saveScheduled = true;
    // Several changes in one turn of the event loop make one write.
    QMetaObject::invokeMethod(this, &SettingsStore::saveNow, Qt::QueuedConnection);
}

void SettingsStore::saveNow()
{
    // flush() may already have done the save. The call still waiting in the event queue then finds
    // the flag down and does nothing.
    if (!m_saveScheduled || m_path.isEmpty())
        return;
    m_saveScheduled = false;
    QVariantMap snapshot = m_values;
    // Last barrier for a token that was put in the map while there was no secret store: it must
    // not reach the file.
    snapshot.remove(SecretStore::kTokenKey);
    const QByteArray bytes = QJsonDocument(QJsonObject::fromVariantMap(snapshot)).toJson(QJsonDocument::Indented);
    const QString path = m_path;
    QPointer<SettingsStore> self(this);
    // The job captures copies of the path and bytes, so the writer thread shares no state with the
    // map, which may change meanwhile.
    QFuture<QString> written = QtConcurrent::run(&m_writer, [path, bytes] { return writeSettingsFile(path, bytes); });
    // Replacing the previous future loses no wait: with a single writer thread, the newest write
    // finishes after all earlier ones.
    m_lastWrite = core::FutureFanOut<bool>(core::whenAlive(written, this, [self, path](const QString &error) {
        if (!error.isEmpty()) {
            if (self)
                self->reportError(QStringLiteral("Cannot save the settings to %1: %2").arg(path, error));
            return false;
        }
        return true;
    }));
}

// Starts a pending save at once instead of waiting for the event loop, so the future returned
// covers the latest change.
QFuture<bool> SettingsStore::flush()
{
    if (m_saveScheduled)
        saveNow();
    return m_lastWrite.future();
}

} // namespace pagora::storage
