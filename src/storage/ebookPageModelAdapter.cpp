/*
 * Stores a page held by shared pointer, nesting its image, info and elements as records of their
 * own, and fills a new page when reading.
 */
#include "storage/ebookPageModelAdapter.h"

#include "records/EbookPageModel.h"
#include "storage/RecordFields.h"
#include "storage/ValueReader.h"
#include "storage/ValueWriter.h"

namespace pagora::storage {

using namespace pagora::records;

QMetaType ebookPageModelAdapter::metaType() const
{
    // The pointer type is the lookup key, so a QVariant holding the page by value would not match.
    return QMetaType::fromType<EbookPageModelPtr>();
}

void ebookPageModelAdapter::write(ValueWriter &out, const QVariant &record) const
{
    const EbookPageModelPtr r = record.value<EbookPageModelPtr>();
    // value() also gives a null pointer when the variant holds an unrelated type.
    if (!r) {
        out.fail(QStringLiteral("empty EbookPageModel"));
        return;
    }
    out.beginRecord(6);
    out.field(0);
    out.writeOptional(r->token);
    out.field(1);
    out.writeOptional(r->index);
    out.field(2);
    out.writeOptional(r->image);
    out.field(3);
    out.writeOptional(r->info);
    out.field(4);
    out.writeListOf(r->elements_v2);
    out.field(5);
    // Already a QVariant of free shape, so it goes through the general writer and is read back
    // with free().
    out.writeValue(r->paragraphs);
}

QVariant ebookPageModelAdapter::read(ValueReader &in) const
{
    RecordFields f(in);
    auto p = std::make_shared<EbookPageModel>();
    p->token = f.text(0);
    p->index = f.integer(1);
    p->image = f.record<EbookImageModel>(2);
    p->info = f.record<EbookInfoModel>(3);
    // Without a list the page gets an empty one.
    p->elements_v2 = f.records<EbookElementV2Model>(4, false).value_or(QList<EbookElementV2Model>());
    p->paragraphs = f.free(5);
    if (!f.ok())
        return {};
    return QVariant::fromValue(p);
}

} // namespace pagora::storage
