#pragma once

#include "storage/Keyring.h"

namespace pagora::storage {

// The system keyring through QtKeychain (Secret Service on Linux). Without QtKeychain in the build
// every call answers "unavailable".
class QtKeychainKeyring : public Keyring
{
public:
    void read(const QString &service, const QString &key, QObject *context,
              std::function<void(Status, const QString &)> done) override;
    void write(const QString &service, const QString &key, const std::optional<QString> &value,
               QObject *context, std::function<void(Status)> done) override;
};

} // namespace pagora::storage
