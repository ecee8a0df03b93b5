#pragma once

namespace pagora::library {

// The library's sizes, from the window width W.
class LibraryLayout
{
public:
    // Cover columns: 7 above 1400, 6 above 1200, 5 above 960, 4 above 650, 3 above 550, else 2.
    static int columnsFor(double width);
    // Height of a list row: 240, 230, 210, 200, 190 or 180 on the same steps.
    static int rowHeightFor(double width);
    // Height of the grid's box: a row is (W − 20) / columns / 0.7 high; with more than 12 books
    // the box holds the rows plus 0.1 of a row, otherwise plus half a row.
    static double gridBoxHeight(double width, int books);
    // Height of the loading skeleton's box: 12 cards, their rows plus 0.7 of a row.
    static double loadingBoxHeight(double width);
};

} // namespace pagora::library
