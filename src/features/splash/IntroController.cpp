/*
 * Tracks the introduction page within its bounds and, when the introduction ends, stores that fact
 * before leaving the route.
 */
#include "features/splash/IntroController.h"

#include "shell/Routing.h"
#include "storage/SettingsStore.h"

namespace pagora::splash {

IntroController::IntroController(QObject *parent)
    : QObject(parent)
{
}

void IntroController::setCurrentPage(int page)
{
    // On page 3, next() asks for 4 and gets 3, so nothing changes and no signal is sent.
    page = std::clamp(page, 0, kPageCount - 1);
    if (m_currentPage == page)
        return;
    m_currentPage = page;
    emit currentPageChanged();
}

void IntroController::next()
{
    setCurrentPage(m_currentPage + 1);
}

void IntroController::setFirstTime()
{
    storage::SettingsStore::instance()->setValue(QStringLiteral("FIRST_TIME"), false);
    shell::pgPushNamedReplacement();
}

} // namespace pagora::splash
