#pragma once

#include <QJsonValue>
#include <QVariant>

namespace pagora::records {

// Free-form values that records keep undecoded (`paragraphs`, `properties`, `lines`, `book`, ...).
//
// In memory they are QVariants made only of: null (QVariant() or std::nullptr_t), bool, qint64,
// double, QString, QByteArray, QVariantList, QVariantMap and WordModelPtr (the page layout stores
// word records inside `paragraphs`). Equality is deep and ordered; numbers compare by value (1 and
// 1.0 are equal), texts never equal numbers, and word records compare by identity.
class FreeValue
{
public:
    // JSON → free-form value. JSON null becomes std::nullptr_t, an absent value an invalid QVariant.
    static QVariant fromJson(const QJsonValue &value);
    // Free-form value → JSON. Word records are written with their toJson; bytes as base64 text.
    static QJsonValue toJson(const QVariant &value);

    static bool isNull(const QVariant &value);
    static bool equal(const QVariant &a, const QVariant &b);
    static bool equal(const QVariantList &a, const QVariantList &b);
    static bool equal(const QVariantMap &a, const QVariantMap &b);
    static size_t hash(const QVariant &value, size_t seed = 0);
    static size_t hash(const QVariantList &value, size_t seed = 0);
    static size_t hash(const QVariantMap &value, size_t seed = 0);
};

} // namespace pagora::records
