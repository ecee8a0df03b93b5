#pragma once

// The values the annotation sync reads and writes in the "ebooks" collection: the pending list's
// fields, the edit callback's types, and the local copy and pending list as plain lists.

#include "records/AnnotaionModel.h"
#include "storage/RecordStore.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>

namespace pagora::reader::annotation_sync {

inline const QString kOp = QStringLiteral("op");
inline const QString kId = QStringLiteral("id");
inline const QString kRev = QStringLiteral("rev");

using Writes = QHash<QString, std::optional<QVariant>>;
using Values = QHash<QString, storage::StoredValue>;

inline QVariantList opsOf(const storage::StoredValue &value)
{
    return value.found() ? value.value().toList() : QVariantList();
}

inline QVariant listValue(const QList<records::AnnotaionModel> &list)
{
    QVariantList out;
    for (const records::AnnotaionModel &a : list)
        out.append(QVariant::fromValue(a));
    return out;
}

} // namespace pagora::reader::annotation_sync
