/*
 * Sorts and groups annotations by their positions in the caller's list. build first drops entries
 * without a token, then orders the rest, then fills the groups in that order, which is why each
 * page's list follows `order`.
 */
#include "core/annotation/AnnotationPageMap.h"

#include <QSet>

#include <algorithm>

namespace pagora::core {

AnnotationPageMap AnnotationPageMap::build(const QList<AnnotationEntry> &entries)
{
    AnnotationPageMap map;
    for (int i = 0; i < entries.size(); ++i) {
        if (!entries.at(i).token.isEmpty())
            map.order.append(i);
    }
    std::stable_sort(map.order.begin(), map.order.end(), [&entries](int a, int b) {
        const auto &pa = entries.at(a).pageIndex;
        const auto &pb = entries.at(b).pageIndex;
        // A missing page sorts before a present one, and two missing pages count as equal, as a
        // strict ordering requires.
        if (!pa.has_value())
            return pb.has_value();
        if (!pb.has_value())
            return false;
        return *pa < *pb;
    });
    for (int i : map.order) {
        const AnnotationEntry &entry = entries.at(i);
        // Such an entry stays in `order` but belongs to no page group.
        if (!entry.pageIndex.has_value())
            continue;
        // With two bookmarks on one page, the later one in `order` replaces the earlier.
        if (entry.isBookmark())
            map.bookmarks.insert(QString::number(*entry.pageIndex), entry.token);
        else
            map.pages[*entry.pageIndex].append(i);
    }
    return map;
}

QList<int> AnnotationPageMap::bookmarksOutsidePages(const QList<QString> &pageListTokens,
                                                    const QList<AnnotationEntry> &all)
{
    const QSet<QString> held(pageListTokens.cbegin(), pageListTokens.cend());
    QList<int> result;
    for (int i = 0; i < all.size(); ++i) {
        const AnnotationEntry &entry = all.at(i);
        // Unlike build, this does not filter out bookmarks with an empty token.
        if (entry.isBookmark() && !held.contains(entry.token))
            result.append(i);
    }
    return result;
}

} // namespace pagora::core
