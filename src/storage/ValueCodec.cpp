#include "storage/ValueCodec.h"

#include "storage/ValueReader.h"
#include "storage/ValueWriter.h"

namespace pagora::storage {

std::optional<QByteArray> ValueCodec::encode(const CodecRegistry &registry, const QVariant &value, QString *error)
{
    ValueWriter w(registry);
    w.writeValue(value);
    // Checked before any output is built, so a partly encoded value never gets out.
    if (!w.ok()) {
        if (error)
            *error = w.error();
        return std::nullopt;
    }
    QByteArray out;
    out.reserve(w.data().size() + 1);
    out.append(char(formatVersion));
    out.append(w.data());
    return out;
}

namespace {

std::optional<QVariant> readWhole(ValueReader &r)
{
    QVariant v = r.readValue();
    if (!r.ok() || !r.atEnd())
        return std::nullopt;
    return v;
}

} // namespace

std::optional<QVariant> ValueCodec::decode(const CodecRegistry &registry, const QByteArray &bytes)
{
    if (bytes.isEmpty() || quint8(bytes.at(0)) != formatVersion)
        return std::nullopt;
    ValueReader r(bytes, registry, 1);
    return readWhole(r);
}

std::optional<QVariant> ValueCodec::decode(const CodecRegistry &registry, QByteArray &&bytes)
{
    if (bytes.isEmpty() || quint8(bytes.at(0)) != formatVersion)
        return std::nullopt;
    ValueReader r(std::move(bytes), registry, 1);
    return readWhole(r);
}

} // namespace pagora::storage
