/*
 * Turns a whole book into JSON and back, and decides on which thread a book is destroyed. Reading
 * starts from create(), so a parsed book carries the same deleter as an empty one. Pages are
 * decoded one by one through EbookPageModel, and a failure in any field or page makes the whole
 * read return null.
 */
#include "records/EbookModel.h"

#include "records/JsonFields.h"
#include "records/JsonOut.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

namespace pagora::records {

EbookModelPtr EbookModel::create()
{
    return EbookModelPtr(new EbookModel, [](EbookModel *book) {
        const QCoreApplication *app = QCoreApplication::instance();
        QThreadPool *pool = QThreadPool::globalInstance();
        // The delete goes to the pool only when the last reference is dropped on the application's
        // own thread; on another thread, or with no application object, it runs in place.
        if (app && pool && QThread::currentThread() == app->thread()) {
            pool->start([book] { delete book; });
            return;
        }
        delete book;
    });
}

EbookModelPtr EbookModel::fromJson(const QJsonObject &json, QString *error)
{
    JsonFields f(json, error);
    EbookModelPtr m = create();
    m->toc = f.list<TocModel>("toc", JsonFields::Optional, &TocModel::fromJson);
    m->pages_count = f.integer("pages_count");
    m->version = f.text("version");
    m->dir = f.text("dir");
    m->token = f.text("token");
    m->status = f.text("status");
    m->pages = f.list<EbookPageModelPtr>("pages", JsonFields::Required,
                                         [](const QJsonObject &o, QString *e) -> std::optional<EbookPageModelPtr> {
                                             EbookPageModelPtr p = EbookPageModel::fromJson(o, e);
                                             // Without this step a failed page would be a filled
                                             // optional holding a null pointer, and list() would
                                             // append it instead of failing.
                                             if (!p)
                                                 return std::nullopt;
                                             return p;
                                         })
                   .value_or(QList<EbookPageModelPtr>());
    if (!f.ok())
        return nullptr;
    return m;
}

QJsonObject EbookModel::toJson() const
{
    QJsonObject o;
    // An empty contents list is written as [] and a missing one not at all, so the two stay
    // distinct.
    if (toc) {
        QJsonArray a;
        for (const TocModel &t : *toc)
            a.append(t.toJson());
        o.insert(QLatin1String("toc"), a);
    }
    JsonOut::put(o, "pages_count", pages_count);
    JsonOut::put(o, "version", version);
    JsonOut::put(o, "dir", dir);
    JsonOut::put(o, "token", token);
    JsonOut::put(o, "status", status);
    QJsonArray pagesJson;
    for (const EbookPageModelPtr &p : pages)
        pagesJson.append(p ? QJsonValue(p->toJson()) : QJsonValue(QJsonValue::Null));
    o.insert(QLatin1String("pages"), pagesJson);
    return o;
}

} // namespace pagora::records
