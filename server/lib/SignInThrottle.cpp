/*
 * Keeps a list of recent failure times for each phone and refuses a sign-in while that list is
 * full. The calls share one mutex.
 */
#include "lib/SignInThrottle.h"

namespace pagora::store {

namespace {
// Past this many phones with failures, the ones whose failures have all aged out are dropped.
constexpr qsizetype kMostPhonesKept = 10000;
} // namespace

void SignInThrottle::forgetOld(QList<Clock::time_point> &times, Clock::time_point now) const
{
    // Times are appended in order, so the oldest stands first and the loop can stop at the first
    // young one.
    while (!times.isEmpty() && now - times.first() >= kWindow)
        times.removeFirst();
}

bool SignInThrottle::allowed(const QString &phone, std::chrono::seconds *retryAfter)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_failures.find(phone);
    if (it == m_failures.end())
        return true;
    const Clock::time_point now = Clock::now();
    forgetOld(*it, now);
    if (it->size() < kMostFailures)
        return true;
    // Rounded up: an oldest failure 12.3 s ago leaves 47.7 s, reported as 48, so a retry then is
    // not early.
    if (retryAfter)
        *retryAfter = std::chrono::ceil<std::chrono::seconds>(kWindow - (now - it->first()));
    return false;
}

void SignInThrottle::failed(const QString &phone)
{
    std::lock_guard lock(m_mutex);
    const Clock::time_point now = Clock::now();
    if (m_failures.size() > kMostPhonesKept) {
        for (auto it = m_failures.begin(); it != m_failures.end();) {
            forgetOld(*it, now);
            it = it->isEmpty() ? m_failures.erase(it) : std::next(it);
        }
    }
    // Taken after the pruning above, whose erasures could invalidate the reference.
    QList<Clock::time_point> &times = m_failures[phone];
    times.append(now);
    // Only the last few matter.
    while (times.size() > kMostFailures)
        times.removeFirst();
}

void SignInThrottle::succeeded(const QString &phone)
{
    std::lock_guard lock(m_mutex);
    m_failures.remove(phone);
}

} // namespace pagora::store
