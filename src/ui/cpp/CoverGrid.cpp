/*
 * Turns a window width into a column count and tile size: 1000 wide gives 5 columns of tiles 200
 * wide and 320 high.
 */
#include "ui/cpp/CoverGrid.h"

namespace pagora::ui {

int coverColumns(double windowWidth)
{
    if (windowWidth > 1400)
        return 7;
    if (windowWidth > 1200)
        return 6;
    if (windowWidth > 960)
        return 5;
    if (windowWidth > 650)
        return 4;
    if (windowWidth > 550)
        return 3;
    return 2;
}

double coverTileWidth(double windowWidth, int columns)
{
    // Without a positive count one tile takes the whole width.
    return columns > 0 ? windowWidth / columns : windowWidth;
}

double coverTileHeight(double tileWidth)
{
    return tileWidth * 8.0 / 5.0;
}

} // namespace pagora::ui
