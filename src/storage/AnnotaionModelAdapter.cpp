/*
 * Stores an AnnotaionModel as nine numbered fields and rebuilds it from them. write() and read()
 * share nothing but the field numbers, so a change to one needs the same change in the other, and
 * data already stored keeps the old numbers.
 */
#include "storage/AnnotaionModelAdapter.h"

#include "records/AnnotaionModel.h"
#include "storage/RecordFields.h"
#include "storage/ValueReader.h"
#include "storage/ValueWriter.h"

namespace pagora::storage {

using namespace pagora::records;

QMetaType AnnotaionModelAdapter::metaType() const
{
    return QMetaType::fromType<AnnotaionModel>();
}

void AnnotaionModelAdapter::write(ValueWriter &out, const QVariant &record) const
{
    const AnnotaionModel r = record.value<AnnotaionModel>();
    // The count must equal the number of field() blocks that follow.
    out.beginRecord(9);
    out.field(0);
    out.writeOptional(r.token());
    out.field(1);
    out.writeOptional(r.type());
    out.field(2);
    out.writeOptional(r.color());
    out.field(3);
    out.writeOptional(r.text());
    out.field(4);
    out.writeOptional(r.properties());
    out.field(5);
    out.writeOptional(r.created_at());
    out.field(6);
    out.writeOptional(r.updated_at());
    out.field(7);
    out.writeOptional(r.page_index());
    out.field(8);
    out.writeOptional(r.lines());
}

QVariant AnnotaionModelAdapter::read(ValueReader &in) const
{
    RecordFields f(in);
    // C++ leaves the evaluation order of these arguments open, so the number in each call, not the
    // call order, has to select the field.
    AnnotaionModel r(f.text(0), f.text(1), f.text(2), f.text(3), f.map(4), f.text(5), f.text(6), f.integer(7),
                     f.list(8));
    // An invalid QVariant tells the caller that the record could not be read.
    if (!f.ok())
        return {};
    return QVariant::fromValue(r);
}

} // namespace pagora::storage
