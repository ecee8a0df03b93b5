#include "storage/RecordFields.h"

namespace pagora::storage {

RecordFields::RecordFields(ValueReader &in)
{
    m_ok = in.readFields(m_fields);
}

QVariant RecordFields::present(int n) const
{
    const auto it = m_fields.constFind(n);
    if (it == m_fields.constEnd() || !it->isValid() || it->typeId() == QMetaType::Nullptr)
        return {};
    return *it;
}

std::optional<qint64> RecordFields::integer(int n)
{
    const QVariant v = present(n);
    if (!v.isValid())
        return std::nullopt;
    if (v.typeId() != QMetaType::LongLong) {
        m_ok = false;
        return std::nullopt;
    }
    return v.toLongLong();
}

std::optional<double> RecordFields::number(int n)
{
    const QVariant v = present(n);
    if (!v.isValid())
        return std::nullopt;
    if (v.typeId() != QMetaType::Double && v.typeId() != QMetaType::LongLong) {
        m_ok = false;
        return std::nullopt;
    }
    return v.toDouble();
}

std::optional<QString> RecordFields::text(int n)
{
    const QVariant v = present(n);
    if (!v.isValid())
        return std::nullopt;
    if (v.typeId() != QMetaType::QString) {
        m_ok = false;
        return std::nullopt;
    }
    return v.toString();
}

std::optional<bool> RecordFields::boolean(int n)
{
    const QVariant v = present(n);
    if (!v.isValid())
        return std::nullopt;
    if (v.typeId() != QMetaType::Bool) {
        m_ok = false;
        return std::nullopt;
    }
    return v.toBool();
}

std::optional<QByteArray> RecordFields::bytes(int n)
{
    const QVariant v = present(n);
    if (!v.isValid())
        return std::nullopt;
    if (v.typeId() != QMetaType::QByteArray) {
        m_ok = false;
        return std::nullopt;
    }
    return v.toByteArray();
}

std::optional<QList<double>> RecordFields::numbers(int n, bool required)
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
    QList<double> out;
    for (const QVariant &item : v.toList()) {
        if (item.typeId() != QMetaType::Double && item.typeId() != QMetaType::LongLong) {
            m_ok = false;
            return std::nullopt;
        }
        out.append(item.toDouble());
    }
    return out;
}

std::optional<QList<qint64>> RecordFields::integers(int n, bool required)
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
    QList<qint64> out;
    for (const QVariant &item : v.toList()) {
        if (item.typeId() != QMetaType::LongLong) {
            m_ok = false;
            return std::nullopt;
        }
        out.append(item.toLongLong());
    }
    return out;
}

std::optional<QVariantMap> RecordFields::map(int n)
{
    const QVariant v = present(n);
    if (!v.isValid())
        return std::nullopt;
    if (v.typeId() != QMetaType::QVariantMap) {
        m_ok = false;
        return std::nullopt;
    }
    return v.toMap();
}

std::optional<QVariantList> RecordFields::list(int n)
{
    const QVariant v = present(n);
    if (!v.isValid())
        return std::nullopt;
    if (v.typeId() != QMetaType::QVariantList) {
        m_ok = false;
        return std::nullopt;
    }
    return v.toList();
}

QVariant RecordFields::free(int n)
{
    return present(n);
}

} // namespace pagora::storage
