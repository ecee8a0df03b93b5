#pragma once

#include <QString>

namespace pagora::net {

// Writes one plain progress line to the console (through Qt's message handler, so tests can watch).
// Callers must never pass a token, a password or a header map.
void consoleLine(const QString &text);

} // namespace pagora::net
