/*
 * Keeps the cancelled flag and the listeners in one shared state; cancelling is final, and a
 * listener added afterwards runs at once.
 */
#include "net/CancelToken.h"

#include <map>

namespace pagora::net {

struct CancelToken::State
{
    bool cancelled = false;
    int nextId = 1;
    std::map<int, std::function<void()>> listeners;
};

CancelToken::CancelToken() : m_state(std::make_shared<State>()) {}

void CancelToken::cancel()
{
    if (m_state->cancelled)
        return;
    m_state->cancelled = true;
    // Taken out before the calls, so a listener that calls unsubscribe() cannot disturb the map
    // being walked.
    auto listeners = std::move(m_state->listeners);
    m_state->listeners.clear();
    for (auto &[id, fn] : listeners)
        fn();
}

bool CancelToken::isCancelled() const
{
    return m_state->cancelled;
}

int CancelToken::onCancel(std::function<void()> fn) const
{
    if (m_state->cancelled) {
        fn();
        // Stored ids start at 1, so unsubscribing 0 removes nothing.
        return 0;
    }
    const int id = m_state->nextId++;
    m_state->listeners.emplace(id, std::move(fn));
    return id;
}

void CancelToken::unsubscribe(int id) const
{
    m_state->listeners.erase(id);
}

} // namespace pagora::net
