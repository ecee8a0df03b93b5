/*
 * Stores an EbookElementV2Model as its words, boundary numbers, direction and type, with each word
 * nested as a record of its own.
 */
#include "storage/wbookElementV2ModelAdapter.h"

#include "records/EbookElementV2Model.h"
#include "storage/RecordFields.h"
#include "storage/ValueReader.h"
#include "storage/ValueWriter.h"

namespace pagora::storage {

using namespace pagora::records;

QMetaType wbookElementV2ModelAdapter::metaType() const
{
    return QMetaType::fromType<EbookElementV2Model>();
}

void wbookElementV2ModelAdapter::write(ValueWriter &out, const QVariant &record) const
{
    const EbookElementV2Model r = record.value<EbookElementV2Model>();
    out.beginRecord(4);
    out.field(0);
    // Null keeps an element without words distinct from one whose word list is empty.
    if (r.hasWords())
        out.writeListOf(r.words());
    else
        out.writeNull();
    out.field(1);
    out.writeListOf(r.boundary());
    out.field(2);
    out.writeOptional(r.dir());
    out.field(3);
    out.writeOptional(r.type());
}

QVariant wbookElementV2ModelAdapter::read(ValueReader &in) const
{
    RecordFields f(in);
    auto words = f.records<WordModelPtr>(0, false);
    auto boundary = f.numbers(1, true);
    auto dir = f.text(2);
    auto type = f.text(3);
    // boundary is dereferenced only after this check; words is passed on as the optional it came
    // in, so its absence reaches the model.
    if (!f.ok())
        return {};
    return QVariant::fromValue(EbookElementV2Model(std::move(words), *boundary, dir, type));
}

} // namespace pagora::storage
