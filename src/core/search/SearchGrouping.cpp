/*
 * Gathers hits by page in a single pass, using a hash from page index to the group's place in the
 * result.
 */
#include "core/search/SearchGrouping.h"

#include <QHash>

namespace pagora::core {

QList<SearchPageGroup> SearchGrouping::byPage(const QList<SearchHit> &hits)
{
    QList<SearchPageGroup> groups;
    QHash<int, qsizetype> byPage;
    for (int i = 0; i < hits.size(); ++i) {
        const SearchHit &hit = hits.at(i);
        auto found = byPage.constFind(hit.pageIndex);
        if (found != byPage.cend()) {
            groups[*found].hits.append(i);
            continue;
        }
        // The size before the append is the index the new group is about to get.
        byPage.insert(hit.pageIndex, groups.size());
        groups.append({hit.pageIndex, hit.preview, {i}});
    }
    return groups;
}

} // namespace pagora::core
