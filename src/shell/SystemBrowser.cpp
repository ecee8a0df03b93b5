#include "shell/SystemBrowser.h"

#include "shell/Timers.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcBrowser, "pagora.browser")

namespace pagora::shell {

bool SystemBrowser::open(const QUrl &url)
{
    return url.isValid() && !url.isEmpty() && QDesktopServices::openUrl(url);
}

void SystemBrowser::openChecked(const QUrl &url, QObject *context, std::function<void(bool opened)> done)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty() || !url.isValid() || url.isEmpty()) {
        // No opener to ask: only the system's own call is left, and its word.
        Browser::openChecked(url, context, std::move(done));
        return;
    }
    // The opener is not the caller's child: were the caller to go first, the opener (and a
    // browser it waits for) would be killed with it. The answer then goes nowhere.
    auto *process = new QProcess;
    auto answered = std::make_shared<bool>(false);
    auto answer = [guard = QPointer<QObject>(context), answered, done = std::move(done)](bool opened) {
        if (*answered)
            return;
        *answered = true;
        // The address is not logged: it may carry a payment's reference.
        if (!opened)
            qCWarning(lcBrowser) << "the system could not open a page";
        if (guard)
            done(opened);
    };
    QObject::connect(process, &QProcess::finished, process, [process, answer](int exitCode, QProcess::ExitStatus status) {
        answer(status == QProcess::NormalExit && exitCode == 0);
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, answer](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        answer(false);
        process->deleteLater();
    });
    Timers::instance()->singleShot(kOpenerBoundMs, process, [answer] { answer(true); });
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start(opener, {url.toString(QUrl::FullyEncoded)});
}

} // namespace pagora::shell
