#pragma once

#include <QList>

#include <algorithm>
#include <optional>

namespace pagora::core {

// A word's box in page fractions: x from the left edge, y from the top edge.
// The two x values may come in either order.
struct WordBox
{
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;

    // Takes the first four numbers of a boundary list; fewer than four give none.
    static std::optional<WordBox> fromBoundary(const QList<double> &boundary)
    {
        if (boundary.size() < 4)
            return std::nullopt;
        return WordBox{boundary.at(0), boundary.at(1), boundary.at(2), boundary.at(3)};
    }

    double minX() const { return std::min(x0, x1); }
    double maxX() const { return std::max(x0, x1); }
    double minY() const { return std::min(y0, y1); }
    double maxY() const { return std::max(y0, y1); }

    // Edges count as inside.
    bool contains(const WordBox &other) const
    {
        return minX() <= other.minX() && other.maxX() <= maxX() && minY() <= other.minY()
            && other.maxY() <= maxY();
    }
};

} // namespace pagora::core
