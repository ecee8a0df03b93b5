/*
 * Sends a message by running xdg-email as a child process and turns its exit into a bool future.
 * compose() finds the program, starts it with the list from arguments() and returns at once; the
 * process signals complete the promise later.
 */
#include "features/info/XdgEmailComposer.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QProcess>
#include <QPromise>
#include <QStandardPaths>

#include <memory>

Q_LOGGING_CATEGORY(lcMail, "pagora.info.mail")

namespace pagora::info {

QStringList XdgEmailComposer::arguments(const MailMessage &message)
{
    QStringList args{QStringLiteral("--utf8")};
    // An empty subject or body leaves out its option as well, so no option is followed by an empty
    // value.
    if (!message.subject.isEmpty())
        args << QStringLiteral("--subject") << message.subject;
    if (!message.body.isEmpty())
        args << QStringLiteral("--body") << message.body;
    for (const QString &file : message.attachments)
        args << QStringLiteral("--attach") << file;
    // The addresses come last, after the options.
    args << message.recipients;
    return args;
}

QFuture<bool> XdgEmailComposer::compose(const MailMessage &message)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty()) {
        qCInfo(lcMail) << "no xdg-email on this system";
        return QtFuture::makeReadyFuture(false);
    }
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    // The application owns the process, so it can outlive the form that asked for it.
    auto *process = new QProcess(QCoreApplication::instance());
    QObject::connect(process, &QProcess::finished, process, [process, promise](int code, QProcess::ExitStatus status) {
        // 0: the mail program took the message; 3: no mail program; others: it refused.
        qCInfo(lcMail) << "xdg-email ended with" << code;
        promise->addResult(status == QProcess::NormalExit && code == 0);
        promise->finish();
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, promise](QProcess::ProcessError error) {
        // A process that failed to start emits no finished(), so it is answered here. Other
        // errors, such as a crash, are left to the finished handler; answering them here too would
        // complete the promise twice.
        if (error != QProcess::FailedToStart)
            return;
        promise->addResult(false);
        promise->finish();
        process->deleteLater();
    });
    process->start(program, arguments(message));
    return promise->future();
}

} // namespace pagora::info
