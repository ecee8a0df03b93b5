#pragma once

#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace pagora::storage {

// The system keyring as the SecretStore uses it: asynchronous reads, writes and removals of one
// text per (service, key). The client uses QtKeychain (QtKeychainKeyring); tests put in one whose
// answers come late or never.
class Keyring
{
public:
    enum class Status { ok, notFound, unavailable, failed };

    virtual ~Keyring() = default;

    // `done` runs on `context`'s thread, at most once, unless `context` is gone.
    virtual void read(const QString &service, const QString &key, QObject *context,
                      std::function<void(Status, const QString &)> done) = 0;
    // Writes `value`, or removes the entry when there is none.
    virtual void write(const QString &service, const QString &key, const std::optional<QString> &value,
                       QObject *context, std::function<void(Status)> done) = 0;
};

} // namespace pagora::storage
