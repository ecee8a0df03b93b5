/*
 * Stores an EbookImages record as a single field of raw bytes and reads it back.
 */
#include "storage/EbookImagesAdapter.h"

#include "records/EbookImages.h"
#include "storage/RecordFields.h"
#include "storage/ValueReader.h"
#include "storage/ValueWriter.h"

namespace pagora::storage {

using namespace pagora::records;

QMetaType EbookImagesAdapter::metaType() const
{
    return QMetaType::fromType<EbookImages>();
}

void EbookImagesAdapter::write(ValueWriter &out, const QVariant &record) const
{
    const EbookImages r = record.value<EbookImages>();
    out.beginRecord(1);
    out.field(0);
    out.writeBytes(r.bytes());
}

QVariant EbookImagesAdapter::read(ValueReader &in) const
{
    RecordFields f(in);
    auto bytes = f.bytes(0);
    if (!f.ok())
        return {};
    // Where the field yields no value but reading is still ok, the image becomes an empty byte
    // array.
    return QVariant::fromValue(EbookImages(bytes.value_or(QByteArray())));
}

} // namespace pagora::storage
