/*
 * Stores a BookDownloadInfo as three numbered fields: the list of dones, the page count and the
 * progress. read() takes them back by the same numbers that write() uses.
 */
#include "storage/BookDownloadInfoAdabter.h"

#include "records/BookDownloadInfo.h"
#include "storage/RecordFields.h"
#include "storage/ValueReader.h"
#include "storage/ValueWriter.h"

namespace pagora::storage {

using namespace pagora::records;

QMetaType BookDownloadInfoAdabter::metaType() const
{
    return QMetaType::fromType<BookDownloadInfo>();
}

void BookDownloadInfoAdabter::write(ValueWriter &out, const QVariant &record) const
{
    const BookDownloadInfo r = record.value<BookDownloadInfo>();
    out.beginRecord(3);
    out.field(0);
    // writeList gets a QVariantList, so each number is wrapped as a qint64 variant first.
    out.writeList([&] {
        QVariantList l;
        for (qint64 d : r.dones())
            l.append(QVariant::fromValue(d));
        return l;
    }());
    out.field(1);
    out.writeOptional(r.pagesCount());
    out.field(2);
    out.writeOptional(r.downloadProgress());
}

QVariant BookDownloadInfoAdabter::read(ValueReader &in) const
{
    RecordFields f(in);
    auto dones = f.integers(0, true);
    auto count = f.integer(1);
    auto progress = f.number(2);
    // Must come before *dones below, which is dereferenced without a check of its own.
    if (!f.ok())
        return {};
    return QVariant::fromValue(BookDownloadInfo(*dones, count, progress));
}

} // namespace pagora::storage
