#pragma once

// The keys of an annotation in its JSON form, and the small readings of it that the reader's
// annotation code shares.

#include "core/PgColorValues.h"
#include "core/annotation/AnnotationEntry.h"

#include <QColor>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace pagora::reader::annotation_keys {

inline const QString kToken = QStringLiteral("token");
inline const QString kType = QStringLiteral("type");
inline const QString kColor = QStringLiteral("color");
inline const QString kText = QStringLiteral("text");
inline const QString kProperties = QStringLiteral("properties");
inline const QString kPageIndex = QStringLiteral("page_index");
inline const QString kLines = QStringLiteral("lines");
inline const QString kCreatedAt = QStringLiteral("created_at");
inline const QString kUpdatedAt = QStringLiteral("updated_at");
inline const QString kBookmark = QStringLiteral("bookmark");
inline const QString kShape = QStringLiteral("shape");

inline QString tokenOf(const QVariant &annotation)
{
    return annotation.toMap().value(kToken).toString();
}

inline core::AnnotationEntry entryOf(const QVariantMap &map)
{
    core::AnnotationEntry entry;
    entry.token = map.value(kToken).toString();
    entry.type = map.value(kType).toString();
    bool ok = false;
    const int page = map.value(kPageIndex).toInt(&ok);
    if (ok && map.value(kPageIndex).isValid() && !map.value(kPageIndex).isNull())
        entry.pageIndex = page;
    return entry;
}

inline QColor colorValue(const QVariant &text)
{
    const std::optional<core::Argb> argb = core::PgColorValues::fromHex(text.toString());
    return QColor::fromRgba(argb.value_or(core::PgColorValues::defaultAnnotationColor()));
}

inline bool hasProperties(const QVariantMap &map)
{
    return map.value(kProperties).typeId() == QMetaType::QVariantMap;
}

// An empty note is no note: the annotation carries no "text" at all, so neither the local copy
// nor a request body holds an empty one.
inline void dropEmptyText(QVariantMap &annotation)
{
    const QVariant text = annotation.value(kText);
    if (annotation.contains(kText) && (text.isNull() || text.toString().isEmpty()))
        annotation.remove(kText);
}

} // namespace pagora::reader::annotation_keys
