#pragma once

#include "records/AnnotaionModel.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace pagora::reader {

// The list of annotation requests not yet answered by the service, kept next to a book's local
// copy ("pendingAnnotations-" + book token in "ebooks") so that it survives the reader, the
// process and the connection. Each entry is a map:
//   "op"          "add", "change" or "remove"
//   "id"          the annotation's token in the local copy (a temporary one for an add)
//   "annotation"  the AnnotaionModel to send (add, change)
//   "rev"         changes whenever the entry changes; an answer only settles the entry it was for
//   "sent"        add only: a request went out and its answer is unknown (it may have arrived)
//   "sentContent" add only: what that request carried
//   "removed"     add only: removed by the user after it was sent; deleted once its token is known
//   "before"      change, remove: the annotation as it was before (the first change's, when several fold)
// An annotation is pending exactly when an "add" entry names it — never because of how its token
// looks. These functions only compute; the caller stores the result.
class PendingAnnotations
{
public:
    static QString key(const QString &bookToken) { return QStringLiteral("pendingAnnotations-") + bookToken; }

    static QVariantMap addOp(const records::AnnotaionModel &annotation);
    // before: the annotation as it was before the change or removal, put back should the
    // service refuse it for good.
    static QVariantMap changeOp(const records::AnnotaionModel &annotation,
                                const std::optional<records::AnnotaionModel> &before = std::nullopt);
    static QVariantMap removeOp(const QString &id, qint64 page,
                                const std::optional<records::AnnotaionModel> &before = std::nullopt);
    // The annotation an entry would put back when refused; nullopt when it holds none.
    static std::optional<records::AnnotaionModel> beforeOf(const QVariantMap &op);

    // The list with op folded in: a change of a pending add changes the add; a remove of an add
    // never sent drops both (nothing is sent); a remove of a sent add marks it.
    static QVariantList append(QVariantList ops, const QVariantMap &op);
    // The list after the add named id was accepted under token: the add goes, and in its place a
    // remove (when it was removed meanwhile) or a change (when it changed since it was sent).
    static QVariantList confirmAdd(QVariantList ops, const QString &id, const records::AnnotaionModel &confirmed);
    // The list without the entry of that rev.
    static QVariantList drop(QVariantList ops, const QString &rev);
    // The add entry marked as sent with what it carries; nullopt when no entry has that rev.
    static std::optional<QVariantList> markSent(QVariantList ops, const QString &rev);
    // The add entry of that rev as not sent (the service answered that it did not take it); an
    // add removed meanwhile goes altogether. nullopt when no entry has that rev.
    static std::optional<QVariantList> markUnsent(QVariantList ops, const QString &rev);

    static bool isPendingAdd(const QVariantList &ops, const QString &id);
    static records::AnnotaionModel annotationOf(const QVariantMap &op);
    // What an add or change carries to the service, for comparison.
    static QVariantMap content(const records::AnnotaionModel &annotation, bool withText);
    static QString newRev();
};

} // namespace pagora::reader
