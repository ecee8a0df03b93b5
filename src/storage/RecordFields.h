#pragma once

#include "storage/ValueReader.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace pagora::storage {

// Typed access to the numbered fields of one stored record, for the codecs' read side.
// A stored null or an absent number gives an empty field; a value of the wrong kind marks the
// record damaged (ok() false), as does a missing required list.
class RecordFields
{
public:
    // Reads the record body from `in`; a damaged body leaves ok() false.
    explicit RecordFields(ValueReader &in);

    bool ok() const { return m_ok; }

    std::optional<qint64> integer(int n);
    std::optional<double> number(int n);
    std::optional<QString> text(int n);
    std::optional<bool> boolean(int n);
    std::optional<QByteArray> bytes(int n);
    std::optional<QList<double>> numbers(int n, bool required);
    std::optional<QList<qint64>> integers(int n, bool required);
    std::optional<QVariantMap> map(int n);
    std::optional<QVariantList> list(int n);
    // Any value; empty (invalid QVariant) for null or absent.
    QVariant free(int n);

    template <typename T>
    std::optional<T> record(int n)
    {
        const QVariant v = present(n);
        if (!v.isValid())
            return std::nullopt;
        if (v.metaType() != QMetaType::fromType<T>()) {
            m_ok = false;
            return std::nullopt;
        }
        return v.value<T>();
    }

    template <typename T>
    std::optional<QList<T>> records(int n, bool required)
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
        QList<T> out;
        const QVariantList items = v.toList();
        out.reserve(items.size());
        for (const QVariant &item : items) {
            if (item.metaType() != QMetaType::fromType<T>()) {
                m_ok = false;
                return std::nullopt;
            }
            out.append(item.value<T>());
        }
        return out;
    }

private:
    // The stored value, or an invalid QVariant for an absent number or a stored null.
    QVariant present(int n) const;

    QHash<int, QVariant> m_fields;
    bool m_ok = true;
};

} // namespace pagora::storage
