// Stored-record decoding: any bytes must either read as absent or decode into values whose
// encoding is stable (decode(encode(v)) encodes to the same bytes).
#include "storage/CodecRegistry.h"
#include "storage/ValueCodec.h"

#include <cstdint>
#include <cstdlib>

using namespace pagora::storage;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const CodecRegistry registry = [] {
        CodecRegistry c;
        CodecRegistry::addDefaults(c);
        return c;
    }();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto value = ValueCodec::decode(registry, bytes);
    if (!value)
        return 0;
    const auto once = ValueCodec::encode(registry, *value);
    if (!once)
        abort();
    const auto again = ValueCodec::decode(registry, *once);
    if (!again)
        abort();
    const auto twice = ValueCodec::encode(registry, *again);
    if (!twice || *twice != *once)
        abort();
    return 0;
}
