/*
 * Stores an EbookImageModel as three optional texts, writing null for an absent one so the field
 * count stays fixed, and rebuilds it through the constructor.
 */
#include "storage/ebookImageModelAdapter.h"

#include "records/EbookImageModel.h"
#include "storage/RecordFields.h"
#include "storage/ValueReader.h"
#include "storage/ValueWriter.h"

namespace pagora::storage {

using namespace pagora::records;

QMetaType ebookImageModelAdapter::metaType() const
{
    return QMetaType::fromType<EbookImageModel>();
}

void ebookImageModelAdapter::write(ValueWriter &out, const QVariant &record) const
{
    const EbookImageModel r = record.value<EbookImageModel>();
    out.beginRecord(3);
    out.field(0);
    out.writeOptional(r.webp());
    out.field(1);
    out.writeOptional(r.jpeg());
    out.field(2);
    out.writeOptional(r.webpSec());
}

QVariant ebookImageModelAdapter::read(ValueReader &in) const
{
    RecordFields f(in);
    // C++ leaves the evaluation order of these arguments open; it doesn't matter because each
    // field is fetched by number.
    EbookImageModel r(f.text(0), f.text(1), f.text(2));
    if (!f.ok())
        return {};
    return QVariant::fromValue(r);
}

} // namespace pagora::storage
