#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <chrono>
#include <mutex>

namespace pagora::store {

// Failed sign-ins per phone number: after `kMostFailures` within a minute that phone's sign-ins
// are refused (429) until the oldest failure is a minute old, as a real service would, so that a
// password cannot be guessed at the speed of the network. A success forgets the failures.
class SignInThrottle
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kMostFailures = 10;
    static constexpr std::chrono::seconds kWindow{60};

    // Whether a sign-in for the phone may be tried now; when not, `retryAfter` says in how long.
    bool allowed(const QString &phone, std::chrono::seconds *retryAfter = nullptr);
    void failed(const QString &phone);
    void succeeded(const QString &phone);

private:
    void forgetOld(QList<Clock::time_point> &times, Clock::time_point now) const;

    std::mutex m_mutex;
    QHash<QString, QList<Clock::time_point>> m_failures;
};

} // namespace pagora::store
