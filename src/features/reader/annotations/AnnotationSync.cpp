/*
 * Queues annotation changes per book in the record store and works each queue off one entry at a
 * time. save writes the local copy and the queued change together; flush starts a run, and step
 * hands the first entry to a sender. The sender's outcome either leads back to step, once the
 * entry is settled, or ends the run in finish. m_books holds the run state, so a book has at most
 * one run, and each begin must meet exactly one end or the activity count never returns to 0.
 */
#include "features/reader/annotations/AnnotationSync.h"

#include "features/reader/annotations/AnnotationSyncValues.h"

#include "core/WhenAlive.h"
#include "features/reader/opening/AccountsRepo.h"
#include "features/reader/annotations/PendingAnnotations.h"
#include "features/reader/ReaderAccount.h"
#include "features/reader/ReaderLog.h"
#include "features/reader/opening/ReaderStore.h"
#include "net/Api.h"
#include "shell/AccountController.h"
#include "shell/ConnectionController.h"
#include "shell/ServiceRegistry.h"
#include "shell/Tools.h"
#include "net/failures/Failures.h"
#include "storage/RecordStore.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QSet>

#include <utility>

namespace pagora::reader {

using namespace annotation_sync;


AnnotationSync::AnnotationSync(QObject *parent) : QObject(parent)
{
    watchConnection();
}

AnnotationSync *AnnotationSync::instance()
{
    auto *registry = shell::ServiceRegistry::instance();
    if (auto *sync = registry->find<AnnotationSync>())
        return sync;
    return registry->putPermanent(new AnnotationSync());
}

void AnnotationSync::watchConnection()
{
    // Two separate signals can start a flush: the reader account connecting and the shell's
    // connection returning. A double trigger is harmless to the order, since flush joins a run
    // that is already going.
    connect(ReaderAccount::instance(), &ReaderAccount::connectedChanged, this, [this](bool connected) {
        if (connected)
            flushAll();
    });
    // Looked up once, at construction. When the controller or its connection is null, only the
    // account signal above is watched.
    auto *account = shell::ServiceRegistry::instance()->find<shell::AccountController>();
    if (shell::ConnectionController *connection = account ? account->connectionStat() : nullptr) {
        connect(connection, &shell::ConnectionController::isConnectedChanged, this, [this, connection] {
            if (connection->isConnected())
                flushAll();
        });
    }
}

void AnnotationSync::begin()
{
    ++m_activity;
    emit activityChanged();
}

void AnnotationSync::end()
{
    --m_activity;
    emit activityChanged();
}

QFuture<AnnotationSync::Loaded> AnnotationSync::load(const QString &bookToken)
{
    storage::RecordStore *store = ReaderStore::instance()->records();
    // Returned before begin, so the activity count is untouched. The Failed status lets a caller
    // tell an unavailable store from a book without annotations.
    if (!store)
        return QtFuture::makeReadyFuture(Loaded{storage::StoredValue(storage::StoredValue::Status::Failed), {}});
    const QString collection = ReaderStore::ebooksCollection();
    const QString copyKey = ReaderStore::annotationsKey(bookToken);
    const QString pendingKey = PendingAnnotations::key(bookToken);
    begin();
    return core::whenAlive(store
        ->onWorker([=](storage::RecordStoreWorker &w) {
            Loaded loaded;
            loaded.localCopy = w.get(collection, copyKey);
            storage::StoredValue pending = w.get(collection, pendingKey);
            // A readable record that is not a list is treated like a damaged one, because its
            // entries could not be sent.
            if (pending.status() == storage::StoredValue::Status::Damaged
                || (pending.found() && pending.value().typeId() != QMetaType::QVariantList)) {
                // Set aside like any damaged store; the annotations themselves are in the local copy.
                w.moveRecord(collection, pendingKey,
                             pendingKey + QStringLiteral(".broken-") + QString::number(QDateTime::currentMSecsSinceEpoch()));
                // The record has moved away, so the caller gets an absent list instead of the
                // damaged status.
                pending = storage::StoredValue(storage::StoredValue::Status::Absent);
            }
            loaded.pending = opsOf(pending);
            return loaded;
        })
        , this, [this](const Loaded &loaded) {
            end();
            return loaded;
        });
}

QFuture<bool> AnnotationSync::save(const QString &bookToken, std::optional<QList<records::AnnotaionModel>> localCopy,
                                   std::optional<QVariantMap> op)
{
    storage::RecordStore *store = ReaderStore::instance()->records();
    // Checked before begin, so this early return needs no matching end.
    if (!store || bookToken.isEmpty())
        return QtFuture::makeReadyFuture(false);
    const QString copyKey = ReaderStore::annotationsKey(bookToken);
    const QString pendingKey = PendingAnnotations::key(bookToken);
    // A reader that has not heard of a confirmation yet still holds the temporary token.
    const QHash<QString, QString> confirmed = m_books.value(bookToken).confirmed;
    // If "t1" was confirmed as "s9", a copy still holding "t1" is written with "s9". Otherwise the
    // old token would overwrite the confirmed one in the store.
    if (localCopy && !confirmed.isEmpty()) {
        for (records::AnnotaionModel &a : *localCopy) {
            const QString token = a.token().value_or(QString());
            if (confirmed.contains(token))
                a = a.withToken(confirmed.value(token));
        }
    }
    // The entry's own id is translated too, so that a change or removal addresses the annotation
    // by the token the service gave it.
    if (op && confirmed.contains(op->value(kId).toString()))
        op->insert(kId, confirmed.value(op->value(kId).toString()));
    // A change also carries a whole annotation with a token of its own, separate from the entry's
    // id; both have to agree.
    if (op && op->value(kOp).toString() == QLatin1String("change")) {
        const records::AnnotaionModel a = PendingAnnotations::annotationOf(*op);
        if (confirmed.contains(a.token().value_or(QString())))
            op->insert(QStringLiteral("annotation"), QVariant::fromValue(a.withToken(confirmed.value(*a.token()))));
    }
    // The pending key is always part of the edit, the copy key only when a copy was given, so a
    // save without one leaves the stored copy alone.
    QStringList keys{pendingKey};
    if (localCopy)
        keys.append(copyKey);
    begin();
    return core::whenAlive(store
        ->edit(ReaderStore::ebooksCollection(), keys,
               [=](const Values &current) {
                   Writes writes;
                   if (localCopy)
                       writes.insert(copyKey, listValue(*localCopy));
                   if (op) {
                       // The entry is folded into the list as it stands inside the edit, not into
                       // an earlier reading, so entries written meanwhile are kept. The result can
                       // be empty, for instance when a removal cancels an add that was never sent;
                       // it is then written as no value.
                       QVariantList ops = PendingAnnotations::append(opsOf(current.value(pendingKey)), *op);
                       writes.insert(pendingKey, ops.isEmpty() ? std::nullopt : std::optional<QVariant>(ops));
                   }
                   return writes;
               })
        , this, [this, bookToken, op](bool ok) {
            if (!ok)
                qCWarning(lcReader) << "annotations could not be saved; they stay in memory";
            // The entry is not in the durable list, so no later flush would find it; it has to go
            // out from memory now.
            if (!ok && op)
                sendUnsaved(bookToken, *op);
            end();
            return ok;
        });
}

QFuture<bool> AnnotationSync::flush(const QString &bookToken)
{
    // Each caller gets its own promise. finish resolves them all with the same result, so callers
    // that join a run wait for its end.
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    QFuture<bool> future = promise->future();
    if (bookToken.isEmpty() || !ReaderAccount::instance()->isConnected()) {
        promise->addResult(false);
        promise->finish();
        return future;
    }
    // This reference must not be used after step, because an insertion into m_books can move the
    // hash's entries.
    Book &book = m_books[bookToken];
    book.waiters.append(promise);
    if (book.running) {
        // The running flush may have read the queue before this change was written to it.
        book.again = true;
        return future;
    }
    book.running = true;
    book.again = false;
    // Matched by the end in finish, however many steps lie between.
    begin();
    step(bookToken);
    return future;
}

void AnnotationSync::flushAll()
{
    storage::RecordStore *store = ReaderStore::instance()->records();
    if (!store)
        return;
    // The key built from an empty token is the common prefix; what follows it in a stored key is
    // the book token handed to flush.
    const QString prefix = PendingAnnotations::key(QString());
    begin();
    core::whenAlive(store->keys(ReaderStore::ebooksCollection()), this, [this, prefix](const QStringList &keys) {
        for (const QString &key : keys) {
            // Lists set aside by load share the prefix but are not books, so they are skipped.
            if (key.startsWith(prefix) && !key.contains(QLatin1String(".broken")))
                flush(key.mid(prefix.size()));
        }
        // The flushes started above have already counted themselves, so the activity does not
        // touch 0 in between.
        end();
    });
}

void AnnotationSync::finish(const QString &bookToken, bool empty)
{
    Book &book = m_books[bookToken];
    book.running = false;
    book.again = false;
    // The waiters are taken out and the flags cleared before any promise is resolved, so a flush
    // called in reaction starts a fresh run with its own waiters.
    const auto waiters = std::exchange(book.waiters, {});
    for (const auto &promise : waiters) {
        promise->addResult(empty);
        promise->finish();
    }
    end();
}

void AnnotationSync::step(const QString &bookToken)
{
    storage::RecordStore *store = ReaderStore::instance()->records();
    // Checked before every entry, so a lost connection stops the run between two entries and
    // leaves the rest queued.
    if (!store || !ReaderAccount::instance()->isConnected()) {
        finish(bookToken, false);
        return;
    }
    core::whenAlive(store->lookup(ReaderStore::ebooksCollection(), PendingAnnotations::key(bookToken))
        , this, [this, bookToken](const storage::StoredValue &value) {
            const QVariantList ops = opsOf(value);
            if (ops.isEmpty()) {
                Book &book = m_books[bookToken];
                // Suppose the lookup read an empty list, then save wrote an entry and its flush
                // joined this run. Finishing here would report an empty queue and leave that entry
                // unsent.
                if (std::exchange(book.again, false)) {
                    // Read before a change asked for its flush: read again.
                    step(bookToken);
                    return;
                }
                // A failed lookup also yields no entries, but then nothing is known about the
                // queue, so the waiters get false.
                finish(bookToken, value.status() != storage::StoredValue::Status::Failed);
                return;
            }
            // Only the first entry is taken; the list is read afresh for the next one, which keeps
            // the order and picks up changes made during the request. An entry of an unknown kind
            // is dropped so that it cannot block those behind it.
            const QVariantMap op = ops.first().toMap();
            const QString kind = op.value(kOp).toString();
            if (kind == QLatin1String("add"))
                sendAdd(bookToken, op);
            else if (kind == QLatin1String("change"))
                sendChange(bookToken, op);
            else if (kind == QLatin1String("remove"))
                sendRemove(bookToken, op);
            else
                dropAndContinue(bookToken, op.value(kRev).toString());
        });
}

void AnnotationSync::dropAndContinue(const QString &bookToken, const QString &rev)
{
    storage::RecordStore *store = ReaderStore::instance()->records();
    if (!store) {
        finish(bookToken, false);
        return;
    }
    const QString pendingKey = PendingAnnotations::key(bookToken);
    core::whenAlive(store
        ->edit(ReaderStore::ebooksCollection(), {pendingKey},
               [=](const Values &current) {
                   // The entry is found by its rev in the current list, so anything queued during
                   // the request survives.
                   const QVariantList ops = PendingAnnotations::drop(opsOf(current.value(pendingKey)), rev);
                   return Writes{{pendingKey, ops.isEmpty() ? std::nullopt : std::optional<QVariant>(ops)}};
               })
        , this, [this, bookToken](bool ok) {
            // After a failed edit the same entry may still be first; stepping on would send it
            // again and again.
            if (ok)
                step(bookToken);
            else
                finish(bookToken, false);
        });
}

} // namespace pagora::reader
