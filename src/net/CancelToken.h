#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace pagora::net {

// Lets the caller stop a request, in flight or still queued. Copies share one state, so the
// copy kept by the caller cancels the copy held by the request.
class CancelToken
{
public:
    CancelToken();

    void cancel();
    bool isCancelled() const;

    // Runs `fn` once when cancel() is called (at once when already cancelled). Returns an id for
    // unsubscribe().
    int onCancel(std::function<void()> fn) const;
    void unsubscribe(int id) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace pagora::net
