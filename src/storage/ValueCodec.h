#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

namespace pagora::storage {

class CodecRegistry;

// Whole stored values: one format byte, then one value in the store's encoding (ValueTag.h).
class ValueCodec
{
public:
    static constexpr quint8 formatVersion = 1;

    // nullopt (and *error) when the value holds a type without a codec.
    static std::optional<QByteArray> encode(const CodecRegistry &registry, const QVariant &value,
                                            QString *error = nullptr);
    // nullopt when the bytes are damaged: truncated, trailing bytes, unknown tags or type ids,
    // wrong field kinds. Never crashes on any input.
    static std::optional<QVariant> decode(const CodecRegistry &registry, const QByteArray &bytes);
    // The same, taking the bytes over: a page image is then not copied out of them.
    static std::optional<QVariant> decode(const CodecRegistry &registry, QByteArray &&bytes);
};

} // namespace pagora::storage
