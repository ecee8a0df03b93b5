/*
 * Turns a LibraryBookModel held in a QVariant into numbered fields and back. The numbers tie the
 * two sides together: write() puts each member under a fixed number and read() takes it from that
 * same number in constructor order, so a change on one side needs the same change on the other.
 */
#include "storage/LibraryModelAdapter.h"

#include "records/LibraryBookModel.h"
#include "storage/RecordFields.h"
#include "storage/ValueReader.h"
#include "storage/ValueWriter.h"

namespace pagora::storage {

using namespace pagora::records;

QMetaType LibraryModelAdapter::metaType() const
{
    return QMetaType::fromType<LibraryBookModel>();
}

void LibraryModelAdapter::write(ValueWriter &out, const QVariant &record) const
{
    const LibraryBookModel r = record.value<LibraryBookModel>();
    // The count is of fields written, not the highest number: 0 to 5 and 7 make 7.
    out.beginRecord(7);
    out.field(0);
    out.writeOptional(r.id());
    out.field(1);
    out.writeOptional(r.last_read_page_index());
    out.field(2);
    out.writeOptional(r.token());
    out.field(3);
    out.writeOptional(r.expire_at());
    out.field(4);
    out.writeOptional(r.created_at());
    out.field(5);
    out.writeOptional(r.updated_at());
    // Number 6 is not used.
    out.field(7);
    out.writeOptional(r.book());
}

QVariant LibraryModelAdapter::read(ValueReader &in) const
{
    RecordFields f(in);
    LibraryBookModel r(f.integer(0), f.integer(1), f.text(2), f.integer(3), f.integer(4), f.integer(5), f.map(7));
    if (!f.ok())
        return {};
    return QVariant::fromValue(r);
}

} // namespace pagora::storage
