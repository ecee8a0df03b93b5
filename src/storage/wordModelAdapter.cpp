/*
 * Stores a word held by shared pointer as a fixed run of numbered fields and fills a new WordModel
 * when reading. Absent optionals are written as null, so every record has the same field count.
 * The numbers in write and read must agree, because they alone tie a stored value to its member.
 */
#include "storage/wordModelAdapter.h"

#include "records/WordModel.h"
#include "storage/RecordFields.h"
#include "storage/ValueReader.h"
#include "storage/ValueWriter.h"

namespace pagora::storage {

using namespace pagora::records;

QMetaType wordModelAdapter::metaType() const
{
    // Registered for the pointer, which is also what element word lists hold.
    return QMetaType::fromType<WordModelPtr>();
}

void wordModelAdapter::write(ValueWriter &out, const QVariant &record) const
{
    const WordModelPtr w = record.value<WordModelPtr>();
    // Stops before the pointer is dereferenced and marks the whole writer failed, so one empty
    // word in a list spoils the page being stored.
    if (!w) {
        out.fail(QStringLiteral("empty WordModel"));
        return;
    }
    // All 17 fields, layout and selection state included, as they are at the moment of storing.
    out.beginRecord(17);
    out.field(0);
    out.writeOptional(w->id);
    out.field(1);
    out.writeOptional(w->line);
    out.field(2);
    out.writeOptional(w->str);
    out.field(3);
    out.writeListOf(w->boundary);
    out.field(4);
    out.writeOptional(w->dir);
    out.field(5);
    out.writeOptional(w->parNumber);
    out.field(6);
    out.writeOptional(w->wordNumber);
    out.field(7);
    out.writeOptional(w->whiteSpace);
    out.field(8);
    out.writeOptional(w->selected);
    out.field(9);
    out.writeOptional(w->wordInLine);
    out.field(10);
    out.writeOptional(w->col);
    out.field(11);
    out.writeOptional(w->bottom);
    out.field(12);
    out.writeOptional(w->width);
    out.field(13);
    out.writeOptional(w->height);
    out.field(14);
    out.writeOptional(w->top);
    out.field(15);
    out.writeOptional(w->left);
    out.field(16);
    // A further field would take number 17, raise the count to 18 and need a matching line in
    // read.
    out.writeOptional(w->highlighted);
}

QVariant wordModelAdapter::read(ValueReader &in) const
{
    RecordFields f(in);
    auto w = std::make_shared<WordModel>();
    w->id = f.integer(0);
    w->line = f.integer(1);
    w->str = f.text(2);
    w->boundary = f.numbers(3, true).value_or(QList<double>());
    w->dir = f.text(4);
    w->parNumber = f.integer(5);
    w->wordNumber = f.integer(6);
    w->whiteSpace = f.boolean(7);
    w->selected = f.boolean(8);
    w->wordInLine = f.integer(9);
    w->col = f.integer(10);
    // Fields 11 to 15 are read as number(), not integer(), since sizes and positions may be
    // fractional.
    w->bottom = f.number(11);
    w->width = f.number(12);
    w->height = f.number(13);
    w->top = f.number(14);
    w->left = f.number(15);
    w->highlighted = f.boolean(16);
    // Checked once after all fields; on failure the partly filled word is dropped.
    if (!f.ok())
        return {};
    return QVariant::fromValue(w);
}

} // namespace pagora::storage
