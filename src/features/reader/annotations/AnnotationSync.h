#pragma once

#include "features/reader/opening/EbookUsecase.h"
#include "records/AnnotaionModel.h"
#include "storage/StoredValue.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPromise>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace pagora::reader {

// Keeps a book's local annotation copy and the service in step, for the signed-in account and
// for as long as the process runs: it outlives every reader screen, so an answer that arrives
// after the reader closed still lands in the local copy. Every change the reader makes is
// written together with its entry in the book's durable pending list (PendingAnnotations) in one
// transaction, and the pending list is sent in order — now when connected, again when the
// connection returns or the book is opened. An add whose answer never came is matched against the
// service's list before it is sent again, so nothing is created twice.
class AnnotationSync : public QObject
{
    Q_OBJECT
public:
    // Said at the moment a change could not be kept on this device (a read-only or damaged
    // collection); it still goes to the service.
    static constexpr const char *kNotKeptMessage = "این تغییر روی این دستگاه ذخیره نشد؛ به سرور فرستاده می‌شود اما پس از بستن کتاب روی این دستگاه دیده نمی‌شود.";
    // Said once when the service refuses a change for good (it is then given up).
    static constexpr const char *kRefusedMessage = "سرویس یکی از تغییرهای یادداشت‌ها و نشانه‌ها را نپذیرفت؛ آن تغییر کنار گذاشته شد.";

    explicit AnnotationSync(QObject *parent = nullptr);

    // The registered instance; registers one (permanently) when there is none.
    static AnnotationSync *instance();

    // Tests: the service calls of the sync go through this.
    void setEbookUsecase(EbookUsecase usecase) { m_usecase = std::move(usecase); }

    struct Loaded
    {
        storage::StoredValue localCopy; // list of AnnotaionModel when found
        QVariantList pending;
    };
    // The book's local copy and pending list, read in one step (a damaged pending list is set
    // aside under its key + ".broken" and read as empty).
    QFuture<Loaded> load(const QString &bookToken);
    // Writes the local copy (when given) and folds op (when given) into the pending list, in one
    // transaction. Tokens already confirmed by the service replace the temporary ones.
    QFuture<bool> save(const QString &bookToken, std::optional<QList<records::AnnotaionModel>> localCopy,
                       std::optional<QVariantMap> op = std::nullopt);
    // Sends the book's pending list in order; true when it is empty afterwards. Without a
    // connection nothing is sent (false).
    QFuture<bool> flush(const QString &bookToken);
    // Flushes every book that has a pending list.
    void flushAll();

    // Requests and store steps in flight (tests wait for 0).
    int activity() const { return m_activity; }

signals:
    // The service accepted the add of the annotation known locally as id (a temporary token).
    void annotationConfirmed(const QString &bookToken, const QString &id, const QVariantMap &confirmed);
    void activityChanged();
    // The service refused for good the add of the annotation known locally as id: it is gone
    // from the local copy and the pending list.
    void annotationRefused(const QString &bookToken, const QString &id);
    // The service refused for good a change or removal: the local copy holds the annotation as
    // it was before it (given here) again.
    void annotationRestored(const QString &bookToken, const QVariantMap &annotation);

private:
    struct Book
    {
        bool running = false;
        // A flush was asked for while one ran: the queue is read once more before it finishes.
        bool again = false;
        QList<std::shared_ptr<QPromise<bool>>> waiters;
        QHash<QString, QString> confirmed; // temporary token -> service token
    };

    void begin();
    void end();
    void step(const QString &bookToken);
    void finish(const QString &bookToken, bool empty);
    void sendAdd(const QString &bookToken, const QVariantMap &op);
    void postAdd(const QString &bookToken, const QVariantMap &op);
    void sendChange(const QString &bookToken, const QVariantMap &op);
    void sendRemove(const QString &bookToken, const QVariantMap &op);
    void confirm(const QString &bookToken, const QVariantMap &op, const records::AnnotaionModel &answer);
    void dropAndContinue(const QString &bookToken, const QString &rev);
    // An add the service did not take: kept for later, or given up when refused for good.
    void addNotAccepted(const QString &bookToken, const QVariantMap &op, int status);
    void tellRefused();
    // A change or removal refused for good: it leaves the list and what it changed is put back.
    void refuseChange(const QString &bookToken, const QVariantMap &op);
    void watchConnection();
    // A change whose pending entry could not be written: the user hears of it now, and it is
    // sent straight from memory (it cannot wait in the pending list).
    void sendUnsaved(const QString &bookToken, const QVariantMap &op);
    void tellNotKept();

    EbookUsecase m_usecase;
    QHash<QString, Book> m_books;
    int m_activity = 0;
};

} // namespace pagora::reader
