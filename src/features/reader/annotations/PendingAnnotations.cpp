/*
 * Computes the next state of a book's pending list from a copy of it, without storing or sending.
 * Edits enter through append, which folds them into entries already waiting for the same id.
 * markSent then records what a request carried, and confirmAdd, markUnsent or drop settles the
 * entry once the outcome is known. Most answers are matched by rev, which append renews when it
 * edits an entry, so a late answer cannot settle newer content; confirmAdd goes by id instead,
 * because an accepted add must be found even after such an edit.
 */
#include "features/reader/annotations/PendingAnnotations.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

namespace pagora::reader {

namespace {
const QString kOp = QStringLiteral("op");
const QString kId = QStringLiteral("id");
const QString kAnnotation = QStringLiteral("annotation");
const QString kRev = QStringLiteral("rev");
const QString kSent = QStringLiteral("sent");
const QString kSentContent = QStringLiteral("sentContent");
const QString kRemoved = QStringLiteral("removed");
const QString kPage = QStringLiteral("page");
const QString kBefore = QStringLiteral("before");
const QString kAdd = QStringLiteral("add");
const QString kChange = QStringLiteral("change");
const QString kRemove = QStringLiteral("remove");

// The fields shared by the three kinds, with a fresh rev for each entry built.
QVariantMap opOf(const QString &kind, const QString &id, qint64 page)
{
    return {{kOp, kind}, {kId, id}, {kPage, page}, {kRev, PendingAnnotations::newRev()}};
}

// Index of the first entry matching both kind and id, or -1; the same id under another kind does
// not count.
int find(const QVariantList &ops, const QString &kind, const QString &id)
{
    for (int i = 0; i < ops.size(); ++i) {
        const QVariantMap op = ops.at(i).toMap();
        if (op.value(kOp).toString() == kind && op.value(kId).toString() == id)
            return i;
    }
    return -1;
}

void dropAll(QVariantList &ops, const QString &kind, const QString &id)
{
    ops.removeIf([&](const QVariant &v) {
        const QVariantMap op = v.toMap();
        return op.value(kOp).toString() == kind && op.value(kId).toString() == id;
    });
}
} // namespace

// A random 64-bit number in base 36 (35 gives "z", 36 gives "10"), so no counter has to be kept
// between runs.
QString PendingAnnotations::newRev()
{
    return QString::number(QRandomGenerator::global()->generate64(), 36);
}

QVariantMap PendingAnnotations::addOp(const records::AnnotaionModel &annotation)
{
    QVariantMap op = opOf(kAdd, annotation.token().value_or(QString()), annotation.page_index().value_or(0));
    op.insert(kAnnotation, QVariant::fromValue(annotation));
    op.insert(kSent, false);
    op.insert(kRemoved, false);
    return op;
}

QVariantMap PendingAnnotations::changeOp(const records::AnnotaionModel &annotation,
                                         const std::optional<records::AnnotaionModel> &before)
{
    QVariantMap op = opOf(kChange, annotation.token().value_or(QString()), annotation.page_index().value_or(0));
    op.insert(kAnnotation, QVariant::fromValue(annotation));
    // The key is left out when there is nothing to put back, because append tests for its
    // presence.
    if (before)
        op.insert(kBefore, QVariant::fromValue(*before));
    return op;
}

QVariantMap PendingAnnotations::removeOp(const QString &id, qint64 page, const std::optional<records::AnnotaionModel> &before)
{
    QVariantMap op = opOf(kRemove, id, page);
    if (before)
        op.insert(kBefore, QVariant::fromValue(*before));
    return op;
}

std::optional<records::AnnotaionModel> PendingAnnotations::beforeOf(const QVariantMap &op)
{
    const QVariant before = op.value(kBefore);
    // A missing key gives an invalid variant, whose type differs too, so both cases end in
    // nullopt.
    if (before.metaType() != QMetaType::fromType<records::AnnotaionModel>())
        return std::nullopt;
    return before.value<records::AnnotaionModel>();
}

// An entry without an annotation, such as a remove, yields a default-constructed model.
records::AnnotaionModel PendingAnnotations::annotationOf(const QVariantMap &op)
{
    return op.value(kAnnotation).value<records::AnnotaionModel>();
}

// Absent fields become empty strings and properties compact JSON text, so that two annotations can
// be compared as plain maps; an absent color equals an empty one.
QVariantMap PendingAnnotations::content(const records::AnnotaionModel &a, bool withText)
{
    QVariantMap out{{QStringLiteral("type"), a.type().value_or(QString())},
                    {QStringLiteral("color"), a.color().value_or(QString())},
                    {QStringLiteral("properties"),
                     QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(a.properties().value_or(QVariantMap())))
                                           .toJson(QJsonDocument::Compact))}};
    if (withText)
        out.insert(QStringLiteral("text"), a.text().value_or(QString()));
    return out;
}

std::optional<QVariantList> PendingAnnotations::markUnsent(QVariantList ops, const QString &rev)
{
    for (int i = 0; i < ops.size(); ++i) {
        QVariantMap op = ops.at(i).toMap();
        if (op.value(kRev).toString() != rev)
            continue;
        if (op.value(kRemoved).toBool()) {
            ops.removeAt(i);
            return ops;
        }
        op.insert(kSent, false);
        // What was sent no longer counts once the request was not taken; the next markSent records
        // it anew.
        op.remove(kSentContent);
        ops[i] = op;
        return ops;
    }
    return std::nullopt;
}

bool PendingAnnotations::isPendingAdd(const QVariantList &ops, const QString &id)
{
    return find(ops, kAdd, id) >= 0;
}

// Works on its own copy of the list and returns it; an op of an unknown kind leaves it as it was.
QVariantList PendingAnnotations::append(QVariantList ops, const QVariantMap &op)
{
    const QString kind = op.value(kOp).toString();
    const QString id = op.value(kId).toString();
    const int add = find(ops, kAdd, id);
    if (kind == kAdd) {
        ops.append(op);
    } else if (kind == kChange) {
        if (add >= 0) {
            QVariantMap pending = ops.at(add).toMap();
            pending.insert(kAnnotation, op.value(kAnnotation));
            // The new rev keeps an answer about the old content from settling this one. The sent
            // flag and sentContent stay, for confirmAdd to compare with.
            pending.insert(kRev, newRev());
            ops[add] = pending;
        } else if (const int change = find(ops, kChange, id); change >= 0) {
            // Folded into the change still waiting: what it would put back stays the first one's.
            QVariantMap folded = op;
            // Red to blue, then blue to green: the second op says blue, but the folded entry keeps
            // red. The second op's rev is the one kept.
            if (ops.at(change).toMap().contains(kBefore))
                folded.insert(kBefore, ops.at(change).toMap().value(kBefore));
            ops[change] = folded;
        } else {
            ops.append(op);
        }
    } else if (kind == kRemove) {
        // A removal refused for good puts back the annotation as it was before any change.
        QVariantMap removal = op;
        // Read before the change entries are dropped just below, otherwise the oldest state would
        // be lost with them.
        if (const int change = find(ops, kChange, id); change >= 0 && ops.at(change).toMap().contains(kBefore))
            removal.insert(kBefore, ops.at(change).toMap().value(kBefore));
        dropAll(ops, kChange, id);
        if (add >= 0) {
            QVariantMap pending = ops.at(add).toMap();
            // Once sent, the add may already exist at the service, so the entry has to stay until
            // its token is known and can be deleted.
            if (pending.value(kSent).toBool()) {
                pending.insert(kRemoved, true);
                pending.insert(kRev, newRev());
                ops[add] = pending;
            } else {
                ops.removeAt(add);
            }
        } else if (find(ops, kRemove, id) < 0) {
            // A second removal of the same id adds nothing; the first entry keeps its place and
            // rev.
            ops.append(removal);
        }
    }
    return ops;
}

// An id with no add entry returns the list unchanged. Otherwise the follow-up, if one is needed,
// takes the add's index, so the order of the other entries holds.
QVariantList PendingAnnotations::confirmAdd(QVariantList ops, const QString &id, const records::AnnotaionModel &confirmed)
{
    const int at = find(ops, kAdd, id);
    if (at < 0)
        return ops;
    const QVariantMap add = ops.at(at).toMap();
    const QString token = confirmed.token().value_or(QString());
    const qint64 page = add.value(kPage).toLongLong();
    ops.removeAt(at);
    if (add.value(kRemoved).toBool()) {
        // Built with the service's token, since the local id means nothing there.
        ops.insert(at, removeOp(token, page));
        return ops;
    }
    const records::AnnotaionModel local = annotationOf(add);
    // A highlight with the text "hi" was recorded as sent with an empty text, so the maps differ
    // and a change carries "hi". An untouched one without text compares equal and leaves no entry.
    if (content(local, true) != add.value(kSentContent).toMap()) {
        // Changed since it was sent (or it carries a note the add could not): the change follows.
        ops.insert(at, changeOp(local.withToken(token)));
    }
    return ops;
}

QVariantList PendingAnnotations::drop(QVariantList ops, const QString &rev)
{
    // When the entry was edited since, its rev is another one and nothing is removed.
    ops.removeIf([&rev](const QVariant &v) { return v.toMap().value(kRev).toString() == rev; });
    return ops;
}

// The rev stays the same, so that the answer to this request can still find the entry.
std::optional<QVariantList> PendingAnnotations::markSent(QVariantList ops, const QString &rev)
{
    for (QVariant &v : ops) {
        QVariantMap op = v.toMap();
        if (op.value(kRev).toString() != rev)
            continue;
        const records::AnnotaionModel a = annotationOf(op);
        op.insert(kSent, true);
        // A note's add carries its text; a highlight's add does not (the text follows as a change).
        op.insert(kSentContent, content(a, true));
        if (a.type().value_or(QString()) != QLatin1String("shape")) {
            QVariantMap sent = content(a, true);
            // Blanked rather than removed: confirmAdd compares with a map that has a text key, and
            // a missing key would make the two differ every time.
            sent.insert(QStringLiteral("text"), QString());
            op.insert(kSentContent, sent);
        }
        // toMap gave a copy, so the edited map must be written back into the list.
        v = op;
        return ops;
    }
    return std::nullopt;
}

} // namespace pagora::reader
