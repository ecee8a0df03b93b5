/*
 * Stores an EbookModel, handled through EbookModelPtr, as seven numbered fields and rebuilds it.
 * The table of contents and the pages are lists of further records, the rest are optional single
 * values.
 */
#include "storage/EbookModelAdapter.h"

#include "records/EbookModel.h"
#include "storage/RecordFields.h"
#include "storage/ValueReader.h"
#include "storage/ValueWriter.h"

namespace pagora::storage {

using namespace pagora::records;

QMetaType EbookModelAdapter::metaType() const
{
    return QMetaType::fromType<EbookModelPtr>();
}

void EbookModelAdapter::write(ValueWriter &out, const QVariant &record) const
{
    const EbookModelPtr r = record.value<EbookModelPtr>();
    // A null pointer is reported through the writer before beginRecord, so no record is started
    // for it.
    if (!r) {
        out.fail(QStringLiteral("empty EbookModel"));
        return;
    }
    out.beginRecord(7);
    out.field(0);
    // Null and an empty list are kept apart: a book without a toc is written as null, one with an
    // empty toc as a list of no entries.
    if (r->toc)
        out.writeListOf(*r->toc);
    else
        out.writeNull();
    out.field(1);
    out.writeOptional(r->pages_count);
    out.field(2);
    out.writeOptional(r->version);
    out.field(3);
    out.writeOptional(r->dir);
    out.field(4);
    out.writeOptional(r->token);
    out.field(5);
    out.writeOptional(r->status);
    out.field(6);
    out.writeListOf(r->pages);
}

QVariant EbookModelAdapter::read(ValueReader &in) const
{
    RecordFields f(in);
    EbookModelPtr m = EbookModel::create();
    m->toc = f.records<TocModel>(0, false);
    m->pages_count = f.integer(1);
    m->version = f.text(2);
    m->dir = f.text(3);
    m->token = f.text(4);
    m->status = f.text(5);
    // Unlike toc, pages is a plain list in the model, so a missing value turns into an empty list.
    m->pages = f.records<EbookPageModelPtr>(6, true).value_or(QList<EbookPageModelPtr>());
    if (!f.ok())
        return {};
    return QVariant::fromValue(m);
}

} // namespace pagora::storage
