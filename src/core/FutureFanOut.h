#pragma once

#include <QFuture>
#include <QList>
#include <QPromise>

#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

namespace pagora::core {

// A Qt future carries a single continuation: a second .then() on the same future silently takes
// the place of the first, whose code then never runs. FutureFanOut takes one future and hands each
// caller a future of its own that finishes (with the same result) when the source does, or is
// cancelled when the source is dropped unfinished.
template <typename T>
class FutureFanOut
{
public:
    explicit FutureFanOut(QFuture<T> source) : m_state(std::make_shared<State>()), m_source(source)
    {
        source.then(QtFuture::Launch::Sync, [state = m_state](QFuture<T> finished) { state->settle(&finished); })
            .onCanceled([state = m_state] { state->settle(nullptr); });
    }

    // A new future for one caller, free to take its own continuation.
    QFuture<T> future() const { return m_state->join(); }
    bool isFinished() const { return m_source.isFinished(); }

private:
    struct State
    {
        std::mutex mutex;
        bool settled = false;
        bool cancelled = false;
        std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> result{};
        QList<std::shared_ptr<QPromise<T>>> waiting;

        QFuture<T> join()
        {
            auto promise = std::make_shared<QPromise<T>>();
            promise->start();
            std::unique_lock lock(mutex);
            if (!settled) {
                waiting.append(promise);
                return promise->future();
            }
            lock.unlock();
            finish(*promise);
            return promise->future();
        }

        // `finished` is null when the source was cancelled.
        void settle(QFuture<T> *finished)
        {
            QList<std::shared_ptr<QPromise<T>>> ready;
            {
                std::lock_guard lock(mutex);
                if (settled)
                    return;
                if constexpr (!std::is_void_v<T>) {
                    if (finished && finished->resultCount() > 0)
                        result = finished->result();
                }
                cancelled = finished == nullptr;
                settled = true;
                ready.swap(waiting);
            }
            for (const auto &promise : ready)
                finish(*promise);
        }

        void finish(QPromise<T> &promise)
        {
            if (cancelled)
                promise.future().cancel();
            else if constexpr (!std::is_void_v<T>) {
                if (result)
                    promise.addResult(*result);
            }
            promise.finish();
        }
    };

    std::shared_ptr<State> m_state;
    QFuture<T> m_source;
};

} // namespace pagora::core
