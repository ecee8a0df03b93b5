#include "core/archive/ArchiveEntryName.h"

namespace pagora::core {

namespace {
// More digits than any page count we accept; also keeps the number far from overflowing.
constexpr qsizetype kMaxDigits = 7;
} // namespace

std::optional<int> pageOfArchiveEntry(QStringView name, int pagesCount)
{
    if (name.isEmpty() || pagesCount <= 0)
        return std::nullopt;
    // A folder, or a name that reaches into one, is never a page.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return std::nullopt;
    const qsizetype dash = name.indexOf(QLatin1Char('-'));
    const QStringView number = dash < 0 ? name : name.first(dash);
    if (number.isEmpty() || number.size() > kMaxDigits)
        return std::nullopt;
    int page = 0;
    for (QChar c : number) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        page = page * 10 + (c.unicode() - '0');
    }
    if (page >= pagesCount)
        return std::nullopt;
    return page;
}

} // namespace pagora::core
