#pragma once

#include <QFuture>

class QObject;

namespace pagora::shell {

// Start-up waits here before anything reads a secret ("Token", the reader's "auth"): the secret
// store loads asynchronously, and a keyring can take a while to answer, or never answer at all.
class SecretsReady
{
public:
    // How long a keyring may take before the owner-only file stands in for it this run.
    static constexpr int kKeyringBoundMs = 3000;

    // Finishes once the settings' secret store has loaded. A keyring still silent after boundMs
    // (on the Timers service) is given up for the file (SecretStore::abandonKeyring, which says so
    // once). Finished at once when there is nothing to wait for. `context` keeps the wait alive.
    static QFuture<void> wait(QObject *context, int boundMs = kKeyringBoundMs);
};

} // namespace pagora::shell
