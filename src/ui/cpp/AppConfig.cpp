/*
 * Holds the window size for QML, signals when it changes and hands the cover-grid calculations to
 * the free functions of CoverGrid.
 */
#include "ui/cpp/AppConfig.h"

#include "ui/cpp/CoverGrid.h"

#include <QtGlobal>

namespace pagora::ui {

AppConfig::AppConfig(QObject *parent)
    : QObject(parent)
{
}

void AppConfig::setWindowWidth(double w)
{
    // Skips the signal for differences within rounding error.
    if (qFuzzyCompare(w, m_width))
        return;
    m_width = w;
    // Also refreshes columns, which is derived from the width.
    emit windowWidthChanged();
}

void AppConfig::setWindowHeight(double h)
{
    if (qFuzzyCompare(h, m_height))
        return;
    m_height = h;
    emit windowHeightChanged();
}

int AppConfig::columns() const
{
    return pagora::ui::coverColumns(m_width);
}

int AppConfig::coverColumns(double width) const
{
    // Qualified because this member hides the free function; unqualified, it would call itself
    // endlessly.
    return pagora::ui::coverColumns(width);
}

double AppConfig::tileWidth(double width, int columns) const
{
    return coverTileWidth(width, columns);
}

double AppConfig::tileHeight(double tileWidth) const
{
    return coverTileHeight(tileWidth);
}

} // namespace pagora::ui
