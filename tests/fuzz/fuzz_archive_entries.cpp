// Book archives from the service: any bytes must either be refused or give only pages of the book,
// each no larger than the limits allow, and every page a number the entry-name rule accepts.
#include "core/archive/ArchiveEntryName.h"
#include "storage/BookArchive.h"

#include <QSet>

#include <cstdint>
#include <cstdlib>

using namespace pagora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte chooses the book's page count, the rest is the archive.
    const int pagesCount = 1 + data[0] % 64;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    // The name rule alone, on the same bytes read as a name.
    const QString name = QString::fromUtf8(bytes.left(64));
    if (const std::optional<int> page = core::pageOfArchiveEntry(name, pagesCount)) {
        if (*page < 0 || *page >= pagesCount || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
            abort();
    }

    const storage::ArchiveLimits limits{64, 1 << 16, 1 << 18};
    qint64 total = 0;
    QSet<int> seen;
    const storage::ArchiveOutcome outcome = storage::BookArchive::readBytes(
        bytes, pagesCount, {}, limits, nullptr, [&](int page, const QByteArray &pageBytes) {
            if (page < 0 || page >= pagesCount || seen.contains(page) || pageBytes.size() > limits.maxEntryBytes)
                abort();
            seen.insert(page);
            total += pageBytes.size();
            if (total > limits.maxTotalBytes)
                abort();
            return true;
        });
    if (outcome.ok() && outcome.pages.size() != seen.size())
        abort();
    return 0;
}
