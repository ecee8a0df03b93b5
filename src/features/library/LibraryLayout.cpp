/*
 * Turns a window width into column counts, row heights and box heights through one table of width
 * steps. Both box heights build on columnsFor, so a changed step moves them too.
 */
#include "features/library/LibraryLayout.h"

#include <cmath>

namespace pagora::library {

namespace {
struct Step
{
    double above;
    int columns;
    int rowHeight;
};
// Widest first: the loops return at the first step the width exceeds. A width of exactly 1200 is
// not above 1200, so it gets 5 columns.
constexpr Step kSteps[] = {{1400, 7, 240}, {1200, 6, 230}, {960, 5, 210}, {650, 4, 200}, {550, 3, 190}};
constexpr int kFewestColumns = 2;
constexpr int kLowestRow = 180;

double rowOfCards(double width, int columns)
{
    return (width - 20) / columns / 0.7;
}
} // namespace

int LibraryLayout::columnsFor(double width)
{
    for (const Step &step : kSteps) {
        if (width > step.above)
            return step.columns;
    }
    return kFewestColumns;
}

int LibraryLayout::rowHeightFor(double width)
{
    for (const Step &step : kSteps) {
        if (width > step.above)
            return step.rowHeight;
    }
    return kLowestRow;
}

double LibraryLayout::gridBoxHeight(double width, int books)
{
    const int columns = columnsFor(width);
    // Rounds up: 13 books in 5 columns give (13 + 4) / 5 = 3 rows, and 0 books give 0.
    const int rows = (books + columns - 1) / columns;
    const double extra = books > 12 ? 0.1 : 0.5;
    return rowOfCards(width, columns) * (rows + extra);
}

double LibraryLayout::loadingBoxHeight(double width)
{
    const int columns = columnsFor(width);
    const int rows = (12 + columns - 1) / columns;
    return (rows + 0.7) * rowOfCards(width, columns);
}

} // namespace pagora::library
