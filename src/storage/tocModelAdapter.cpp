/*
 * Stores a TocModel as two optional texts, page and title, and rebuilds it through the
 * constructor.
 */
#include "storage/tocModelAdapter.h"

#include "records/TocModel.h"
#include "storage/RecordFields.h"
#include "storage/ValueReader.h"
#include "storage/ValueWriter.h"

namespace pagora::storage {

using namespace pagora::records;

QMetaType tocModelAdapter::metaType() const
{
    return QMetaType::fromType<TocModel>();
}

void tocModelAdapter::write(ValueWriter &out, const QVariant &record) const
{
    const TocModel r = record.value<TocModel>();
    // The reader takes exactly this many numbered values, so the count must change together with
    // the field() calls.
    out.beginRecord(2);
    out.field(0);
    out.writeOptional(r.page());
    out.field(1);
    out.writeOptional(r.title());
}

QVariant tocModelAdapter::read(ValueReader &in) const
{
    RecordFields f(in);
    TocModel r(f.text(0), f.text(1));
    // One check covers both reads; failure is reported as an invalid QVariant.
    if (!f.ok())
        return {};
    return QVariant::fromValue(r);
}

} // namespace pagora::storage
