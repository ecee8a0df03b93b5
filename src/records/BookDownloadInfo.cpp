/*
 * Keeps the list of stored pages with a progress share derived from it, and converts both to and
 * from the local JSON form. Recording a page returns a changed copy, so the caller must keep the
 * result.
 */
#include "records/BookDownloadInfo.h"

#include "records/JsonFields.h"
#include "records/JsonOut.h"
#include "records/RecordHash.h"

namespace pagora::records {

// Stores the values as given: repeats are not removed and the progress is not recomputed.
BookDownloadInfo::BookDownloadInfo(QList<qint64> dones, std::optional<qint64> pagesCount,
                                   std::optional<double> downloadProgress)
    : m_dones(std::move(dones)), m_pagesCount(pagesCount), m_downloadProgress(downloadProgress)
{
}

std::optional<BookDownloadInfo> BookDownloadInfo::fromJson(const QJsonObject &json, QString *error)
{
    JsonFields f(json, error);
    // Required, so the dereference after the ok() check has a value.
    auto dones = f.integers("dones", JsonFields::Required);
    auto count = f.integer("pagesCount");
    auto progress = f.number("downloadProgress");
    if (!f.ok())
        return std::nullopt;
    return BookDownloadInfo(*dones, count, progress);
}

QJsonObject BookDownloadInfo::toJson() const
{
    QJsonObject o;
    o.insert(QLatin1String("dones"), JsonOut::numbers(m_dones));
    JsonOut::put(o, "pagesCount", m_pagesCount);
    JsonOut::put(o, "downloadProgress", m_downloadProgress);
    return o;
}

// With 4 pages and dones [0, 2], withDone(3) gives [0, 2, 3] and progress 0.75; recording 3 again
// changes nothing.
BookDownloadInfo BookDownloadInfo::withDone(qint64 page) const
{
    BookDownloadInfo c = *this;
    if (!c.m_dones.contains(page))
        c.m_dones.append(page);
    // A book without a known page count cannot be "stored"; progress stays empty rather than
    // dividing by zero.
    if (c.m_pagesCount && *c.m_pagesCount > 0)
        c.m_downloadProgress = double(c.m_dones.size()) / double(*c.m_pagesCount);
    return c;
}

size_t qHash(const BookDownloadInfo &v, size_t seed)
{
    return RecordHash::of(v.downloadProgress(), RecordHash::of(v.pagesCount(), RecordHash::of(v.dones(), seed)));
}

} // namespace pagora::records
