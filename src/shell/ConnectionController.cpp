/*
 * Holds the connectivity flag and signals only real changes, so setting the current value again
 * notifies nobody.
 */
#include "shell/ConnectionController.h"

namespace pagora::shell {

ConnectionController::ConnectionController(QObject *parent)
    : BaseController(parent)
{
}

void ConnectionController::setIsConnected(bool connected)
{
    if (m_isConnected == connected)
        return;
    m_isConnected = connected;
    emit isConnectedChanged();
}

} // namespace pagora::shell
