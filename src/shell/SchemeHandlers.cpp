/*
 * Tells whether links of a scheme have a program, by running xdg-mime on desktop Linux and by
 * assuming one on other platforms. hasHandler() answers the clear cases with a finished future;
 * otherwise the query's end, its failed start and its time limit compete to settle one shared
 * promise. Callers reach it through instance(), which prefers an installed double over the
 * desktop's.
 */
#include "shell/SchemeHandlers.h"

#include "core/LastingContext.h"
#include "shell/Timers.h"

#include <QLoggingCategory>
#include <QProcess>
#include <QPromise>
#include <QRegularExpression>
#include <QStandardPaths>

#include <memory>

Q_LOGGING_CATEGORY(lcSchemes, "pagora.shell.links")

namespace pagora::shell {

namespace {

// Must be reset with setInstance(nullptr) before the double is destroyed, as instance() hands it
// out unchecked.
SchemeHandlers *g_installed = nullptr;

bool alwaysHandled(const QString &scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto")
        || scheme == QLatin1String("file");
}

} // namespace

bool SchemeHandlers::isPlainScheme(const QString &scheme)
{
    // Accepts lower case only, so hasHandler() folds the name first: "TG" is tested as "tg".
    static const QRegularExpression pattern(QStringLiteral("^[a-z][a-z0-9+.-]{0,31}$"));
    return pattern.match(scheme).hasMatch();
}

QFuture<bool> SchemeHandlers::hasHandler(const QString &scheme)
{
    const QString name = scheme.toLower();
    if (alwaysHandled(name))
        return QtFuture::makeReadyFuture(true);
    if (!isPlainScheme(name))
        return QtFuture::makeReadyFuture(false);
#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (program.isEmpty()) {
        // Nothing to ask: the system's own answer to the hand-off is all there is.
        qCInfo(lcSchemes) << "no xdg-mime; links of" << name << "are handed over untested";
        return QtFuture::makeReadyFuture(true);
    }
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    auto settled = std::make_shared<bool>(false);
    auto *process = new QProcess(core::lastingContext());
    // Copied into all three handlers below, hence the shared promise and flag; the first call
    // settles the query and later ones do nothing.
    auto settle = [promise, settled, process](bool found) {
        if (std::exchange(*settled, true))
            return;
        promise->addResult(found);
        promise->finish();
        process->deleteLater();
    };
    QObject::connect(process, &QProcess::finished, process, [process, settle, name](int code, QProcess::ExitStatus status) {
        // The desktop file of the default program, or nothing when there is none.
        const bool found = status == QProcess::NormalExit && code == 0
            && !process->readAllStandardOutput().trimmed().isEmpty();
        qCInfo(lcSchemes) << "program for" << name << "links:" << (found ? "yes" : "none");
        settle(found);
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [settle](QProcess::ProcessError error) {
        // finished() never follows a failed start, so that case is settled here. After a crash it
        // does come, and its exit status gives false.
        if (error == QProcess::FailedToStart)
            settle(false);
    });
    Timers::instance()->singleShot(kQueryBoundMs, process, [settle, process, name] {
        qCInfo(lcSchemes) << "the query for" << name << "links did not answer";
        // A finished() that the kill brings later finds the query already settled.
        process->kill();
        settle(false);
    });
    // Started last, so that a start failing at once already has its handler connected.
    process->start(program, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/") + name});
    return promise->future();
#else
    return QtFuture::makeReadyFuture(true);
#endif
}

SchemeHandlers *SchemeHandlers::instance()
{
    static SchemeHandlers desktop;
    return g_installed ? g_installed : &desktop;
}

void SchemeHandlers::setInstance(SchemeHandlers *handlers)
{
    g_installed = handlers;
}

} // namespace pagora::shell
