#pragma once

#include "storage/ValueReader.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <initializer_list>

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
        const QVariant v = ofKind(n, {QMetaType::fromType<T>().id()});
        return v.isValid() ? std::optional<T>(v.value<T>()) : std::nullopt;
    }

    template <typename T>
    std::optional<QList<T>> records(int n, bool required)
    {
        return elements<T>(n, required, {QMetaType::fromType<T>().id()},
                           [](const QVariant &item) { return item.value<T>(); });
    }

private:
    // The stored value, or an invalid QVariant for an absent number or a stored null.
    QVariant present(int n) const;
    // The stored value when it is of one of `kinds`; invalid when absent, null or of another kind
    // (which also marks the record damaged).
    QVariant ofKind(int n, std::initializer_list<int> kinds);
    // The stored list; a missing required list or a value that is no list marks the record damaged.
    std::optional<QVariantList> listField(int n, bool required);
    static bool isOneOf(const QVariant &value, std::initializer_list<int> kinds);

    // A list whose items must all be of one of `kinds`.
    template <typename T, typename Convert>
    std::optional<QList<T>> elements(int n, bool required, std::initializer_list<int> kinds, Convert convert)
    {
        const std::optional<QVariantList> items = listField(n, required);
        if (!items)
            return std::nullopt;
        QList<T> out;
        out.reserve(items->size());
        for (const QVariant &item : *items) {
            if (!isOneOf(item, kinds)) {
                m_ok = false;
                return std::nullopt;
            }
            out.append(convert(item));
        }
        return out;
    }

    QHash<int, QVariant> m_fields;
    bool m_ok = true;
};

} // namespace pagora::storage
