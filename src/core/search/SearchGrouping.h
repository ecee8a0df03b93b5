#pragma once

#include <QList>
#include <QString>

namespace pagora::core {

// One hit of the in-book search, reduced to what grouping needs.
struct SearchHit
{
    int pageIndex = 0;
    QString preview;
};

// The hits of one page: the first hit's preview and the positions of all its
// hits in the answer, in answer order.
struct SearchPageGroup
{
    int pageIndex = 0;
    QString preview;
    QList<int> hits;
    bool operator==(const SearchPageGroup &) const = default;
};

class SearchGrouping
{
public:
    // Groups in the order pages first appear in the answer.
    static QList<SearchPageGroup> byPage(const QList<SearchHit> &hits);
};

} // namespace pagora::core
