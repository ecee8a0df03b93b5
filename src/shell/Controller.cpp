/*
 * Guards the life-cycle hooks with flags set before each hook runs, so a hook that re-enters its
 * driver cannot run twice; after close, neither init nor ready runs.
 */
#include "shell/Controller.h"

namespace pagora::shell {

Controller::Controller(QObject *parent)
    : QObject(parent)
{
}

void Controller::onInit() {}
void Controller::onReady() {}
void Controller::onClose() {}

void Controller::runInit()
{
    if (m_initialised || m_closed)
        return;
    m_initialised = true;
    onInit();
}

void Controller::runReady()
{
    if (m_ready || m_closed || !m_initialised)
        return;
    m_ready = true;
    onReady();
}

void Controller::runClose()
{
    if (m_closed)
        return;
    m_closed = true;
    onClose();
}

} // namespace pagora::shell
