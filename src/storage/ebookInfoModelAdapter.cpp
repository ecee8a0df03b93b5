/*
 * Stores an EbookInfoModel as optional width and height plus a list of margin numbers, and
 * rebuilds it from the same field numbers.
 */
#include "storage/ebookInfoModelAdapter.h"

#include "records/EbookInfoModel.h"
#include "storage/RecordFields.h"
#include "storage/ValueReader.h"
#include "storage/ValueWriter.h"

namespace pagora::storage {

using namespace pagora::records;

QMetaType ebookInfoModelAdapter::metaType() const
{
    return QMetaType::fromType<EbookInfoModel>();
}

void ebookInfoModelAdapter::write(ValueWriter &out, const QVariant &record) const
{
    const EbookInfoModel r = record.value<EbookInfoModel>();
    out.beginRecord(3);
    out.field(0);
    out.writeOptional(r.width());
    out.field(1);
    out.writeOptional(r.height());
    out.field(2);
    // Written as a list even when empty, never as null.
    out.writeListOf(r.margin());
}

QVariant ebookInfoModelAdapter::read(ValueReader &in) const
{
    RecordFields f(in);
    auto width = f.number(0);
    auto height = f.number(1);
    auto margin = f.numbers(2, true);
    // Must come before margin is dereferenced below, since numbers() returns a value that may be
    // empty.
    if (!f.ok())
        return {};
    return QVariant::fromValue(EbookInfoModel(width, height, *margin));
}

} // namespace pagora::storage
