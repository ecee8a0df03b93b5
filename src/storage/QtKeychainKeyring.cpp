/*
 * Runs each keyring request as one QtKeychain job and turns its outcome into a Keyring::Status for
 * the caller's callback. With QtKeychain the answer comes through the job's finished signal;
 * without it `done` is called before read() or write() returns, so callers must be ready for both.
 */
#include "storage/QtKeychainKeyring.h"

#include <QObject>

#ifdef PAGORA_HAVE_KEYCHAIN
#include <qt6keychain/keychain.h>
#endif

namespace pagora::storage {

#ifdef PAGORA_HAVE_KEYCHAIN
namespace {

// Groups a missing backend with refused access, so callers can tell a keyring they may not use
// from a request that went wrong. Error codes not listed count as failed.
Keyring::Status statusOf(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoError:
        return Keyring::Status::ok;
    case QKeychain::EntryNotFound:
        return Keyring::Status::notFound;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
    case QKeychain::AccessDeniedByUser:
    case QKeychain::AccessDenied:
        return Keyring::Status::unavailable;
    default:
        return Keyring::Status::failed;
    }
}

} // namespace
#endif

void QtKeychainKeyring::read(const QString &service, const QString &key, QObject *context,
                             std::function<void(Status, const QString &)> done)
{
#ifdef PAGORA_HAVE_KEYCHAIN
    auto *job = new QKeychain::ReadPasswordJob(service, context);
    job->setAutoDelete(true);
    job->setKey(key);
    // Passing `context` ties the callback to its thread and lifetime: once it is destroyed, `done`
    // is not run. The connection is made before start() so that no finish is missed.
    QObject::connect(job, &QKeychain::Job::finished, context, [done](QKeychain::Job *finished) {
        auto *read = static_cast<QKeychain::ReadPasswordJob *>(finished);
        const Status status = statusOf(read->error());
        // An empty stored text and a missing entry both give an empty string; only the status
        // tells them apart.
        done(status, status == Status::ok ? read->textData() : QString());
    });
    job->start();
#else
    Q_UNUSED(service)
    Q_UNUSED(key)
    Q_UNUSED(context)
    done(Status::unavailable, QString());
#endif
}

void QtKeychainKeyring::write(const QString &service, const QString &key, const std::optional<QString> &value,
                              QObject *context, std::function<void(Status)> done)
{
#ifdef PAGORA_HAVE_KEYCHAIN
    QKeychain::Job *job = nullptr;
    // A present value is stored even when its text is empty; only nullopt removes the entry.
    if (value) {
        auto *write = new QKeychain::WritePasswordJob(service, context);
        write->setTextData(*value);
        job = write;
    } else {
        job = new QKeychain::DeletePasswordJob(service, context);
    }
    job->setAutoDelete(true);
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished, context,
                     [done](QKeychain::Job *finished) { done(statusOf(finished->error())); });
    job->start();
#else
    Q_UNUSED(service)
    Q_UNUSED(key)
    Q_UNUSED(value)
    Q_UNUSED(context)
    done(Status::unavailable);
#endif
}

} // namespace pagora::storage
