/*
 * Fills the staff model once at construction, from the configured photo address, and maps a window
 * width to a column count.
 */
#include "features/info/AboutUsController.h"

#include "shell/ClientConfig.h"

namespace pagora::info {

AboutUsController::AboutUsController(QObject *parent)
    : Controller(parent)
    , m_staff(new StaffModel(this))
{
    m_staff->setMembers(StaffModel::members(shell::ClientConfig::current().staffPhotosUrl()));
}

// Bounds are exclusive: 1400 gives 6 columns, 1401 gives 7.
int AboutUsController::columnsFor(int width)
{
    if (width > 1400)
        return 7;
    if (width > 1200)
        return 6;
    if (width > 960)
        return 5;
    if (width > 650)
        return 4;
    if (width > 550)
        return 3;
    return 2;
}

} // namespace pagora::info
