/*
 * Reads a whole record body into a table by field number, then hands out single fields with their
 * kind checked. Damage is collected in m_ok, which is set from the body read and afterwards only
 * goes to false, so a codec can fetch its fields in any order and test ok() once at the end. An
 * empty result alone does not tell an absent field from a damaged one.
 */
#include "storage/RecordFields.h"

#include <algorithm>

namespace pagora::storage {

RecordFields::RecordFields(ValueReader &in)
{
    m_ok = in.readFields(m_fields);
}

QVariant RecordFields::present(int n) const
{
    const auto it = m_fields.constFind(n);
    // A stored null counts as absent: both come back as an invalid QVariant, and neither marks
    // damage here.
    if (it == m_fields.constEnd() || !it->isValid() || it->typeId() == QMetaType::Nullptr)
        return {};
    return *it;
}

QVariant RecordFields::ofKind(int n, std::initializer_list<int> kinds)
{
    const QVariant v = present(n);
    if (!v.isValid())
        return {};
    if (!isOneOf(v, kinds)) {
        m_ok = false;
        return {};
    }
    return v;
}

std::optional<QVariantList> RecordFields::listField(int n, bool required)
{
    const QVariant v = present(n);
    if (!v.isValid()) {
        if (required)
            m_ok = false;
        return std::nullopt;
    }
    if (v.typeId() != QMetaType::QVariantList) {
        m_ok = false;
        return std::nullopt;
    }
    return v.toList();
}

bool RecordFields::isOneOf(const QVariant &value, std::initializer_list<int> kinds)
{
    return std::find(kinds.begin(), kinds.end(), value.typeId()) != kinds.end();
}

std::optional<qint64> RecordFields::integer(int n)
{
    const QVariant v = ofKind(n, {QMetaType::LongLong});
    return v.isValid() ? std::optional<qint64>(v.toLongLong()) : std::nullopt;
}

std::optional<double> RecordFields::number(int n)
{
    // Whole numbers are accepted too: a stored integer 3 reads as 3.0. The reverse does not hold,
    // as integer() takes a double for damage.
    const QVariant v = ofKind(n, {QMetaType::Double, QMetaType::LongLong});
    return v.isValid() ? std::optional<double>(v.toDouble()) : std::nullopt;
}

std::optional<QString> RecordFields::text(int n)
{
    const QVariant v = ofKind(n, {QMetaType::QString});
    return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
}

std::optional<bool> RecordFields::boolean(int n)
{
    const QVariant v = ofKind(n, {QMetaType::Bool});
    return v.isValid() ? std::optional<bool>(v.toBool()) : std::nullopt;
}

std::optional<QByteArray> RecordFields::bytes(int n)
{
    const QVariant v = ofKind(n, {QMetaType::QByteArray});
    return v.isValid() ? std::optional<QByteArray>(v.toByteArray()) : std::nullopt;
}

std::optional<QList<double>> RecordFields::numbers(int n, bool required)
{
    // Items get no allowance for null: a list of 1.5 and null is damaged as a whole, while a null
    // in place of the list is merely absent when it is not required.
    return elements<double>(n, required, {QMetaType::Double, QMetaType::LongLong},
                            [](const QVariant &item) { return item.toDouble(); });
}

std::optional<QList<qint64>> RecordFields::integers(int n, bool required)
{
    return elements<qint64>(n, required, {QMetaType::LongLong},
                            [](const QVariant &item) { return item.toLongLong(); });
}

std::optional<QVariantMap> RecordFields::map(int n)
{
    const QVariant v = ofKind(n, {QMetaType::QVariantMap});
    return v.isValid() ? std::optional<QVariantMap>(v.toMap()) : std::nullopt;
}

std::optional<QVariantList> RecordFields::list(int n)
{
    const QVariant v = ofKind(n, {QMetaType::QVariantList});
    return v.isValid() ? std::optional<QVariantList>(v.toList()) : std::nullopt;
}

QVariant RecordFields::free(int n)
{
    return present(n);
}

} // namespace pagora::storage
