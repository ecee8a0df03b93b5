#include "ui/cpp/PressGuard.h"

#include "shell/Timers.h"

namespace pagora::ui {

PressGuard::PressGuard(QObject *parent)
    : QObject(parent)
{
}

void PressGuard::setInterval(int ms)
{
    if (ms == m_interval)
        return;
    m_interval = ms;
    emit intervalChanged();
}

bool PressGuard::take()
{
    const qint64 now = shell::Timers::instance()->nowMs();
    // A clock that jumped backwards must not lock the button until it catches up.
    if (m_hasLast && now >= m_lastMs && now - m_lastMs < m_interval)
        return false;
    m_hasLast = true;
    m_lastMs = now;
    return true;
}

void PressGuard::reset()
{
    m_hasLast = false;
}

} // namespace pagora::ui
