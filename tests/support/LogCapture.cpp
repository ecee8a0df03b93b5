/*
 * Swaps in a Qt message handler that appends each message to one shared list and passes it on.
 * Calls to install and uninstall must alternate, or the handler would become its own predecessor.
 */
#include "support/LogCapture.h"

namespace pagora::test {

namespace {

QtMessageHandler g_previous = nullptr;

void captureHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    LogCapture::lines().append(message);
    if (g_previous)
        g_previous(type, context, message);
}

} // namespace

void LogCapture::install()
{
    g_previous = qInstallMessageHandler(captureHandler);
}

void LogCapture::uninstall()
{
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
}

QStringList &LogCapture::lines()
{
    static QStringList captured;
    return captured;
}

} // namespace pagora::test
