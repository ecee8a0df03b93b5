/*
 * Folds optional and list fields into a running seed, so that a record's qHash can chain one field
 * after another.
 */
#pragma once

#include <QHashFunctions>
#include <QList>

#include <memory>
#include <optional>

namespace pagora::records {

// Hash helpers so that every immutable record hashes consistently with its equality.
class RecordHash
{
public:
    template <typename T>
    static size_t of(const std::optional<T> &value, size_t seed)
    {
        using ::qHash;
        // An empty value returns the seed unchanged.
        return value ? qHash(*value, seed ^ 0x9e3779b9u) : seed;
    }

    template <typename T>
    static size_t of(const QList<T> &values, size_t seed)
    {
        using ::qHash;
        // The seed changes at each step, so order counts: from seed 0 the first element is hashed
        // with seed 3.
        for (const T &v : values)
            seed = qHash(v, seed * 31 + 3);
        return seed;
    }

    template <typename T>
    static size_t of(const std::optional<QList<T>> &values, size_t seed)
    {
        // A present but empty list still alters the seed, unlike an absent one.
        return values ? of(*values, seed ^ 0x7f4a7c15u) : seed;
    }
};

} // namespace pagora::records
