// Sending each queued change to the service and settling the pending list and the local copy
// with its answer: confirmed, to be retried later, or refused for good.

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

namespace {
const QString kToken = QStringLiteral("token");
const QString kPage = QStringLiteral("page");
// Set on an add before its request goes out and cleared when the service answers that it may be
// retried. While set, the add may already exist on the service.
const QString kSent = QStringLiteral("sent");

// What the service is sent of an annotation, for its book: colour, type and properties.
EbooksCommand commandOf(const QString &bookToken, const records::AnnotaionModel &a)
{
    // Missing fields become empty values. The page of an add and the token of an update are not
    // filled in here; the callers set them.
    EbooksCommand command;
    command.bookToken = bookToken;
    command.color = a.color().value_or(QString());
    command.type = a.type().value_or(QString());
    command.properties = QJsonObject::fromVariantMap(a.properties().value_or(QVariantMap()));
    return command;
}

QList<records::AnnotaionModel> annotationsOf(const storage::StoredValue &value)
{
    // A missing record or one that is not a list gives an empty result, and items of another type
    // are skipped. Callers therefore check found() before writing a list derived from this one
    // back to the store.
    QList<records::AnnotaionModel> list;
    if (!value.found() || value.value().typeId() != QMetaType::QVariantList)
        return list;
    for (const QVariant &item : value.value().toList()) {
        if (item.metaType() == QMetaType::fromType<records::AnnotaionModel>())
            list.append(item.value<records::AnnotaionModel>());
    }
    return list;
}

// Two JSON objects compared by their normalised text, so 3 and 3.0 (or key order) do not differ.
QByteArray normalised(const QVariantMap &map)
{
    const QByteArray text = QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact);
    return QJsonDocument::fromJson(text).toJson(QJsonDocument::Compact);
}

bool sameAnnotation(const records::AnnotaionModel &remote, const records::AnnotaionModel &local, qint64 page)
{
    // A remote annotation without a page counts as page -1 and so matches no real page. Colours
    // compare without regard to case, so "#FFEB3B" equals "#ffeb3b", and a missing colour equals
    // an empty one. Text, lines and times are not compared.
    return remote.page_index().value_or(-1) == page && remote.type() == local.type()
        && remote.color().value_or(QString()).compare(local.color().value_or(QString()), Qt::CaseInsensitive) == 0
        && normalised(remote.properties().value_or(QVariantMap())) == normalised(local.properties().value_or(QVariantMap()));
}

// The local annotation under the service's token and times.
records::AnnotaionModel confirmedVersion(const records::AnnotaionModel &local, const records::AnnotaionModel &answer,
                                         qint64 page)
{
    // The content stays local, so an edit made while the request was under way is not overwritten
    // by the answer. A time missing from the answer keeps its local value.
    return records::AnnotaionModel(answer.token(), local.type(), local.color(), local.text(), local.properties(),
                                   answer.created_at() ? answer.created_at() : local.created_at(),
                                   answer.updated_at() ? answer.updated_at() : local.updated_at(), page, local.lines());
}

bool retryLater(int status)
{
    // True when the same request may succeed later: no answer, 401, 408, 429 or a server error. A
    // 400 or 403 is final. Success also gives false, so callers have to handle it separately.
    return status == 0 || status == 401 || status == 408 || status == 429 || status >= 500;
}

// The status of a reader request's answer: 0 when none arrived.
int statusOf(const QVariant &answer)
{
    if (answer.typeId() == QMetaType::QVariantMap && answer.toMap().contains(QStringLiteral("statusCode"))) {
        const int status = answer.toMap().value(QStringLiteral("statusCode")).toInt();
        // Turned into 0 so that an add counts as unanswered. Left at 600 it would pass as a server
        // error, and addNotAccepted would clear the sent mark of an add whose fate is unknown.
        return status == 600 ? 0 : status;
    }
    if (answer.canConvert<net::ApiAnswer>() && answer.typeId() != QMetaType::QVariantMap)
        return answer.value<net::ApiAnswer>().statusCode;
    // An answer that carries no status counts as success; postAdd turns that into "unknown" when
    // no note came with it.
    return 200;
}
} // namespace

void AnnotationSync::sendAdd(const QString &bookToken, const QVariantMap &op)
{
    // An add that was never sent cannot exist on the service, so it needs no lookup.
    if (!op.value(kSent).toBool()) {
        postAdd(bookToken, op);
        return;
    }
    // An earlier request may have been accepted without its answer reaching us: the service's
    // list is asked first, and an annotation there that no local one holds is this one.
    const records::AnnotaionModel local = PendingAnnotations::annotationOf(op);
    const qint64 page = op.value(kPage).toLongLong();
    core::whenAlive(ReaderStore::instance()->annotations(bookToken), this, [this, bookToken, op, local, page](const std::optional<QList<records::AnnotaionModel>> &copy) {
            // Tokens in the local copy are already accounted for. With two identical highlights on
            // a page, one confirmed as "s1" and one pending as "t2", a service list of "s1" and
            // "s2" must match "s2" to the pending one; without this set "s1" would be taken.
            QSet<QString> known;
            for (const records::AnnotaionModel &a : copy.value_or(QList<records::AnnotaionModel>()))
                known.insert(a.token().value_or(QString()));
            EbooksCommand command;
            command.bookToken = bookToken;
            core::whenAlive(m_usecase.getAllAnnotation(command), this, [this, bookToken, op, local, page, known](const net::Result<QList<records::AnnotaionModel>> &result) {
                    // Without the service's list a repeated add could create a duplicate, so the
                    // run stops and the entry stays queued.
                    if (!result.isOk()) {
                        finish(bookToken, false);
                        return;
                    }
                    for (const records::AnnotaionModel &remote : result.value()) {
                        if (!known.contains(remote.token().value_or(QString())) && sameAnnotation(remote, local, page)) {
                            qCInfo(lcReader) << "an earlier add of an annotation had reached the service";
                            // The service already has it, so it is settled like a fresh answer and
                            // no second add is posted.
                            confirm(bookToken, op, remote);
                            return;
                        }
                    }
                    // Tested only after the search: had the service created the annotation, it
                    // would still exist there, and dropping the entry would leave it behind.
                    if (op.value(QStringLiteral("removed")).toBool()) {
                        // Removed meanwhile and never created: nothing to send at all.
                        dropAndContinue(bookToken, op.value(kRev).toString());
                        return;
                    }
                    // The service does not have it and it is still wanted, so it is sent as if for
                    // the first time.
                    postAdd(bookToken, op);
                });
        });
}

// Sorts a failed add into three outcomes. Status 0 keeps the entry marked as sent, a retryable
// status keeps it but clears the mark, and any other status removes it from the queue and the
// local copy. Callers pass 0 for a success without a usable annotation, so a 2xx status does not
// arrive here.
void AnnotationSync::addNotAccepted(const QString &bookToken, const QVariantMap &op, int status)
{
    storage::RecordStore *store = ReaderStore::instance()->records();
    if (!store || status == 0) {
        // No answer: whether it was created is not known; it is looked up before it is sent again.
        qCInfo(lcReader) << "an annotation's add got no answer; it stays pending";
        finish(bookToken, false);
        return;
    }
    const QString rev = op.value(kRev).toString();
    const QString id = op.value(kId).toString();
    const QString pendingKey = PendingAnnotations::key(bookToken);
    const QString copyKey = ReaderStore::annotationsKey(bookToken);
    // For example 503 or 429 ends up here, while 422 goes on to the refusal below.
    if (retryLater(status)) {
        // The service answered that it did not take it: not created, so not "sent" any more — a
        // removal now cancels it without a word to the service.
        qCInfo(lcReader) << "an annotation's add was answered" << status << "; it stays pending";
        core::whenAlive(store->edit(ReaderStore::ebooksCollection(), {pendingKey},
                                    [=](const Values &current) -> Writes {
                                        // When markUnsent returns no list, the empty Writes
                                        // changes nothing. A returned list can also be empty and
                                        // is then written as no value. The run ends either way,
                                        // since retrying at once would meet the same answer.
                                        const std::optional<QVariantList> next =
                                            PendingAnnotations::markUnsent(opsOf(current.value(pendingKey)), rev);
                                        if (!next)
                                            return {};
                                        return {{pendingKey, next->isEmpty() ? std::nullopt : std::optional<QVariant>(*next)}};
                                    }),
                        this, [this, bookToken](bool) { finish(bookToken, false); });
        return;
    }
    // Refused for good: it leaves the list, so the book's later changes go on; the annotation it
    // would have made is not kept as if it existed.
    qCWarning(lcReader) << "an annotation's add was refused with status" << status << "; it is dropped";
    // Both records change in one edit, so the copy cannot keep an annotation whose add has already
    // left the queue.
    core::whenAlive(store->edit(ReaderStore::ebooksCollection(), {copyKey, pendingKey},
                                [=](const Values &current) -> Writes {
                                    Writes writes;
                                    const QVariantList ops = PendingAnnotations::drop(opsOf(current.value(pendingKey)), rev);
                                    writes.insert(pendingKey, ops.isEmpty() ? std::nullopt : std::optional<QVariant>(ops));
                                    // Written only when a copy was read. Otherwise the empty list
                                    // from annotationsOf would be stored in place of a copy that
                                    // is missing or could not be read.
                                    if (current.value(copyKey).found()) {
                                        QList<records::AnnotaionModel> list = annotationsOf(current.value(copyKey));
                                        // The id is the temporary token under which the reader
                                        // created the annotation.
                                        list.removeIf([&id](const records::AnnotaionModel &a) { return a.token().value_or(QString()) == id; });
                                        writes.insert(copyKey, listValue(list));
                                    }
                                    return writes;
                                }),
                    this, [this, bookToken, id](bool ok) {
                        // The user and the reader are told even if the edit failed, because the
                        // service's refusal stands regardless.
                        tellRefused();
                        emit annotationRefused(bookToken, id);
                        // The run goes on only when the entry has really left the queue; otherwise
                        // step could read the refused add again.
                        if (ok)
                            step(bookToken);
                        else
                            finish(bookToken, false);
                    });
}

// Undoes a change or removal the service will not accept. The entry leaves the queue and the state
// it recorded from before is put back into the local copy, both in one edit. The run then
// continues with the next entry, or stops if the edit failed.
void AnnotationSync::refuseChange(const QString &bookToken, const QVariantMap &op)
{
    storage::RecordStore *store = ReaderStore::instance()->records();
    if (!store) {
        finish(bookToken, false);
        return;
    }
    const QString rev = op.value(kRev).toString();
    const QString id = op.value(kId).toString();
    const QString pendingKey = PendingAnnotations::key(bookToken);
    const QString copyKey = ReaderStore::annotationsKey(bookToken);
    // The earlier state may still carry a temporary token from before the add was confirmed, so it
    // is given the entry's current id; the search in the copy relies on that id.
    std::optional<records::AnnotaionModel> before = PendingAnnotations::beforeOf(op);
    if (before)
        before = before->withToken(id);
    core::whenAlive(store->edit(ReaderStore::ebooksCollection(), {copyKey, pendingKey},
                                [=](const Values &current) -> Writes {
                                    Writes writes;
                                    const QVariantList ops = PendingAnnotations::drop(opsOf(current.value(pendingKey)), rev);
                                    writes.insert(pendingKey, ops.isEmpty() ? std::nullopt : std::optional<QVariant>(ops));
                                    // Without an earlier state or a stored copy there is nothing
                                    // to restore, and only the queue changes.
                                    if (before && current.value(copyKey).found()) {
                                        QList<records::AnnotaionModel> list = annotationsOf(current.value(copyKey));
                                        bool replaced = false;
                                        // A refused change finds its annotation and replaces it in
                                        // place. A refused removal does not, so the annotation is
                                        // appended: a copy of s1 and s3 after removing s2 becomes
                                        // s1, s3, s2.
                                        for (records::AnnotaionModel &a : list) {
                                            if (a.token().value_or(QString()) == id) {
                                                a = *before;
                                                replaced = true;
                                            }
                                        }
                                        if (!replaced)
                                            list.append(*before);
                                        writes.insert(copyKey, listValue(list));
                                    }
                                    return writes;
                                }),
                    this, [this, bookToken, before](bool ok) {
                        tellRefused();
                        // Sent only when the copy was written, since the signal promises that the
                        // copy holds the earlier state again.
                        if (ok && before)
                            emit annotationRestored(bookToken, before->toMap());
                        if (ok)
                            step(bookToken);
                        else
                            finish(bookToken, false);
                    });
}

void AnnotationSync::tellRefused()
{
    shell::Tools::showDialog(QStringList{QString::fromUtf8(kRefusedMessage)});
}

// Sends an add in two stages: the entry is first marked as sent in the stored queue, and the
// request goes out only after that edit succeeded. The answer leads to confirm when it carries a
// token, otherwise to addNotAccepted.
void AnnotationSync::postAdd(const QString &bookToken, const QVariantMap &op)
{
    storage::RecordStore *store = ReaderStore::instance()->records();
    if (!store) {
        finish(bookToken, false);
        return;
    }
    const QString pendingKey = PendingAnnotations::key(bookToken);
    const QString rev = op.value(kRev).toString();
    // Carries the marked entry from the edit callback to the continuation; the shared pointer
    // keeps it alive for both.
    auto marked = std::make_shared<std::optional<QVariantMap>>();
    // Marked as sent before it goes, so that after a crash its fate is looked up, not guessed.
    core::whenAlive(store
        ->edit(ReaderStore::ebooksCollection(), {pendingKey},
               [=](const Values &current) -> Writes {
                   const QVariantList ops = opsOf(current.value(pendingKey));
                   // The entry is looked up by rev, so an add altered since it was read is not
                   // marked, and nothing is written.
                   const std::optional<QVariantList> next = PendingAnnotations::markSent(ops, rev);
                   if (!next)
                       return {};
                   // The request is built from the entry as stored, so what is sent and what is
                   // queued are the same version.
                   for (const QVariant &v : *next) {
                       if (v.toMap().value(kRev).toString() == rev)
                           *marked = v.toMap();
                   }
                   return {{pendingKey, *next}};
               })
        , this, [this, bookToken, marked](bool ok) {
            // Without a stored mark the request must not go out: after a restart the add would
            // look unsent and could be created twice.
            if (!ok) {
                finish(bookToken, false);
                return;
            }
            if (!*marked) {
                step(bookToken); // changed meanwhile: start again from the list
                return;
            }
            // The marked version, so that the handlers below work with an entry that has its sent
            // flag set.
            const QVariantMap op = **marked;
            const records::AnnotaionModel a = PendingAnnotations::annotationOf(op);
            const int page = int(op.value(kPage).toLongLong());
            // Shapes go out as a whole JSON note through AccountsRepo; other types use the add
            // command further down. The token is removed because it is only a local, temporary
            // one.
            if (a.type().value_or(QString()) == QLatin1String("shape")) {
                QJsonObject note = a.toJson(false);
                note.remove(kToken);
                note.insert(QStringLiteral("page_index"), page);
                core::whenAlive(AccountsRepo::updateAnnotationText(bookToken, page, note)
                    , this, [this, bookToken, op](const QVariant &answer) {
                        QString error;
                        // Only a map with a non-empty token is parsed as a note. An error answer
                        // is also a map, but without a token, and its status is read below.
                        const std::optional<records::AnnotaionModel> model =
                            answer.typeId() == QMetaType::QVariantMap && !answer.toMap().value(kToken).toString().isEmpty()
                            ? records::AnnotaionModel::fromJson(QJsonObject::fromVariantMap(answer.toMap()), &error)
                            : std::nullopt;
                        if (!model || !model->token()) {
                            // A success that carries no note says nothing of its fate.
                            const int status = statusOf(answer);
                            // A 201 without a token becomes 0, so the add is looked up next time;
                            // a 400 stays 400 and is given up.
                            addNotAccepted(bookToken, op, status >= 200 && status < 300 ? 0 : status);
                            return;
                        }
                        confirm(bookToken, op, *model);
                    });
                return;
            }
            EbooksCommand command = commandOf(bookToken, a);
            command.pageIndex = page;
            core::whenAlive(m_usecase.addAnnotation(command), this, [this, bookToken, op](const net::Result<records::AnnotaionModel> &r) {
                if (!r.isOk() || !r.value().token() || r.value().token()->isEmpty()) {
                    // No answer, or a success that carries no annotation: its fate is unknown.
                    const bool connection = !r.isOk() && r.failure().is<net::ConnectionFailure>();
                    // A connection failure has no status to read and counts as 0. Other failures
                    // keep their code, which decides between retry and refusal.
                    const int status = r.isOk() || connection ? 0 : r.failure().statusCode();
                    addNotAccepted(bookToken, op, status >= 200 && status < 300 ? 0 : status);
                    return;
                }
                confirm(bookToken, op, r.value());
            });
        });
}

// Replaces an add's temporary token with the service's one, in memory, in the queue and in the
// local copy, then continues the run. It is reached both from a direct answer and from a match in
// the service's list.
void AnnotationSync::confirm(const QString &bookToken, const QVariantMap &op, const records::AnnotaionModel &answer)
{
    storage::RecordStore *store = ReaderStore::instance()->records();
    if (!store) {
        finish(bookToken, false);
        return;
    }
    const QString id = op.value(kId).toString();
    const qint64 page = op.value(kPage).toLongLong();
    const QString token = answer.token().value_or(QString());
    const QString copyKey = ReaderStore::annotationsKey(bookToken);
    const QString pendingKey = PendingAnnotations::key(bookToken);
    // Recorded before the edit starts, so a save arriving in the meantime already translates the
    // temporary token.
    m_books[bookToken].confirmed.insert(id, token);
    auto result = std::make_shared<std::optional<records::AnnotaionModel>>();
    core::whenAlive(store
        ->edit(ReaderStore::ebooksCollection(), {copyKey, pendingKey},
               [=](const Values &current) -> Writes {
                   // The newest local state of the annotation is the one in the pending list.
                   const QVariantList ops = opsOf(current.value(pendingKey));
                   // The entry as it was sent is only the fallback, used when the queue no longer
                   // holds an add with this id.
                   records::AnnotaionModel local = PendingAnnotations::annotationOf(op);
                   for (const QVariant &v : ops) {
                       const QVariantMap o = v.toMap();
                       if (o.value(kOp).toString() == QLatin1String("add") && o.value(kId).toString() == id)
                           local = PendingAnnotations::annotationOf(o);
                   }
                   const records::AnnotaionModel confirmed = confirmedVersion(local, answer, page);
                   *result = confirmed;
                   Writes writes;
                   // Works on the whole list by id, not by rev, because the add may have been
                   // edited since it was sent and would then no longer be found by its old rev.
                   const QVariantList next = PendingAnnotations::confirmAdd(ops, id, confirmed);
                   writes.insert(pendingKey, next.isEmpty() ? std::nullopt : std::optional<QVariant>(next));
                   if (current.value(copyKey).found()) {
                       QList<records::AnnotaionModel> list = annotationsOf(current.value(copyKey));
                       bool changed = false;
                       for (records::AnnotaionModel &a : list) {
                           if (a.token().value_or(QString()) == id) {
                               // Built from the copy's own entry, which keeps its content; only
                               // token, times and page are replaced.
                               a = confirmedVersion(a, answer, page);
                               changed = true;
                           }
                       }
                       // An annotation no longer in the copy, for example one removed meanwhile,
                       // is not added back, and the copy is then not rewritten.
                       if (changed)
                           writes.insert(copyKey, listValue(list));
                   }
                   return writes;
               })
        , this, [this, bookToken, id, result](bool ok) {
            // The stored queue was not updated, so going on could read the same add again. The
            // token pair stays in memory for later saves.
            if (!ok) {
                finish(bookToken, false);
                return;
            }
            // Announced before the next step, so the reader learns the new token before later
            // entries are sent.
            if (*result)
                emit annotationConfirmed(bookToken, id, (*result)->toMap());
            step(bookToken);
        });
}

void AnnotationSync::sendChange(const QString &bookToken, const QVariantMap &op)
{
    const records::AnnotaionModel a = PendingAnnotations::annotationOf(op);
    const QString token = op.value(kId).toString();
    const QString rev = op.value(kRev).toString();
    const int page = int(op.value(kPage).toLongLong());
    // Shared ending for both routes below. Exactly 200 drops the entry and continues; a retryable
    // status ends the run with the entry still queued; anything else restores the earlier state.
    // For example 503 waits, while 403 is undone.
    auto settle = [this, bookToken, rev, op](int status) {
        if (retryLater(status)) {
            finish(bookToken, false);
            return;
        }
        if (status != 200) {
            qCWarning(lcReader) << "a change of an annotation was refused with status" << status;
            refuseChange(bookToken, op);
            return;
        }
        dropAndContinue(bookToken, rev);
    };
    if (a.type().value_or(QString()) == QLatin1String("shape")) {
        QJsonObject note = a.toJson(false);
        // The token comes from the entry's id, which addresses the annotation on the service, and
        // replaces the note's own. Unlike an add, a change has to name its target.
        note.insert(kToken, token);
        note.insert(QStringLiteral("page_index"), page);
        core::whenAlive(AccountsRepo::updateAnnotationText(bookToken, page, note), this, [settle](const QVariant &answer) {
            // The status is passed on as it is: 600 needs no mapping here, because retryLater
            // accepts anything from 500 up. An answer without a status counts as success.
            if (answer.typeId() == QMetaType::QVariantMap && answer.toMap().contains(QStringLiteral("statusCode")))
                settle(answer.toMap().value(QStringLiteral("statusCode")).toInt());
            else if (answer.canConvert<net::ApiAnswer>() && answer.typeId() != QMetaType::QVariantMap)
                settle(answer.value<net::ApiAnswer>().statusCode);
            else
                settle(200);
        });
        return;
    }
    // Other types need two calls in sequence. The first carries colour, type and text; the second
    // adds the properties, which the first does not take, while its command has no text.
    core::whenAlive(AccountsRepo::updateAnnotation(token, a.color().value_or(QString()), a.type().value_or(QString()),
                                   a.text().value_or(QString()))
        , this, [this, bookToken, a, token, settle](int status) {
            // The second call is skipped unless the first succeeded, so a refusal is settled by
            // its real status.
            if (status != 200) {
                settle(status);
                return;
            }
            EbooksCommand command = commandOf(bookToken, a);
            command.token = token;
            core::whenAlive(m_usecase.updateAnnotation(command), this, [settle](const net::Result<net::Unit> &r) {
                // Any failure of the second call counts as 0, so the entry stays queued and is not
                // undone. The next run repeats both calls with the same values.
                settle(r.isOk() ? 200 : 0);
            });
        });
}

void AnnotationSync::sendRemove(const QString &bookToken, const QVariantMap &op)
{
    // Only the rev and the whole entry are needed later: the rev to drop it once it is deleted,
    // the entry to restore the annotation after a refusal.
    const QString rev = op.value(kRev).toString();
    core::whenAlive(AccountsRepo::deleteAnnotation(op.value(kId).toString()), this, [this, bookToken, rev, op](int status) {
        // Gone already is as good as deleted.
        if (status == 200 || status == 404) {
            dropAndContinue(bookToken, rev);
            return;
        }
        // Reached only after 404 was handled above; as 404 is not retryable, it would otherwise go
        // to refuseChange and put a deleted annotation back into the copy.
        if (retryLater(status)) {
            finish(bookToken, false);
            return;
        }
        qCWarning(lcReader) << "a removal of an annotation was refused with status" << status;
        refuseChange(bookToken, op);
    });
}

} // namespace pagora::reader
