#pragma once

#include <QStringList>
#include <QtGlobal>

namespace pagora::test {

// Keeps every log line of the test process while installed (the lines still reach the previous
// handler), so a test can check what was and was not written to the log.
class LogCapture
{
public:
    static void install();
    static void uninstall();
    static QStringList &lines();
};

} // namespace pagora::test
