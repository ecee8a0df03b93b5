#pragma once

namespace pagora::ui {

// Columns of a grid of cover tiles for a window this wide (logical pixels):
// 7 above 1400, 6 above 1200, 5 above 960, 4 above 650, 3 above 550, else 2.
int coverColumns(double windowWidth);

// Width and height of one tile: the window shared by the columns, 8/5 as high as wide.
double coverTileWidth(double windowWidth, int columns);
double coverTileHeight(double tileWidth);

} // namespace pagora::ui
