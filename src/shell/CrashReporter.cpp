/*
 * Sends toolkit errors, fatal messages and uncaught exceptions to the console and to one crash
 * log. Messages arrive through Qt's message handler, exceptions through the terminate handler and
 * QML warnings through the engine's signal; they end in recordError() or recordUncaught(). The
 * first queues its line on the log's writer thread, the second writes before it returns.
 * setFolder() has to come first, since without a folder no line reaches the disk.
 */
#include "shell/CrashReporter.h"

#include "shell/Timers.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QQmlError>

#include <atomic>
#include <exception>
#include <typeinfo>

Q_LOGGING_CATEGORY(lcCrash, "pagora.shell.crash")

namespace pagora::shell {

namespace {

QtMessageHandler previousHandler = nullptr;
std::terminate_handler previousTerminate = nullptr;
// A message printed while recording another must not be recorded again.
thread_local bool recording = false;

void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Warnings pass straight through, so the lines that recordError() and recordUncaught() print
    // with qCWarning are not recorded again; critical messages raised on this thread while
    // recording are only forwarded.
    if ((type == QtCriticalMsg || type == QtFatalMsg) && !recording) {
        recording = true;
        const QString where = context.category ? QString::fromLatin1(context.category) : QString();
        // A fatal message ends the process once the handlers return, so it takes the path that
        // writes synchronously.
        if (type == QtFatalMsg)
            CrashReporter::instance()->recordUncaught(message, where);
        else if (QLatin1String(context.category ? context.category : "") != QLatin1String("pagora.shell.crash"))
            CrashReporter::instance()->recordError(where.isEmpty() ? message : where + QStringLiteral(": ") + message);
        recording = false;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

void onTerminate()
{
    QString description = QStringLiteral("terminate without an active exception");
    // The exception is reachable only as a pointer; throwing it again here lets the catch clauses
    // read its type and text. A terminate with no exception in flight keeps the default
    // description.
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception &e) {
            description = QStringLiteral("uncaught %1: %2").arg(QString::fromLatin1(typeid(e).name()),
                                                                 QString::fromLocal8Bit(e.what()));
        } catch (...) {
            description = QStringLiteral("uncaught exception of an unknown type");
        }
    }
    CrashReporter::instance()->recordUncaught(description, QString());
    if (previousTerminate)
        previousTerminate();
    // Reached when there was no earlier handler or it returned; a terminate handler must not
    // return.
    std::abort();
}

} // namespace

CrashReporter::CrashReporter()
    : m_log(QStringLiteral("crash.log"))
{
}

CrashReporter *CrashReporter::instance()
{
    static CrashReporter reporter;
    return &reporter;
}

void CrashReporter::installHooks()
{
    // A second installation would save messageHandler as its own previousHandler, and forwarding a
    // message would then recurse without end.
    if (m_installed)
        return;
    m_installed = true;
    previousHandler = qInstallMessageHandler(messageHandler);
    previousTerminate = std::set_terminate(onTerminate);
}

void CrashReporter::watchEngine(QQmlEngine *engine)
{
    if (!engine)
        return;
    QObject::connect(engine, &QQmlEngine::warnings, engine, [](const QList<QQmlError> &errors) {
        for (const QQmlError &error : errors)
            CrashReporter::instance()->recordError(error.toString());
    });
}

QString CrashReporter::entry(const QString &kind, const QString &description, const QString &stack) const
{
    QJsonObject object{
        {QStringLiteral("time"),
         QDateTime::fromMSecsSinceEpoch(Timers::instance()->nowMs(), Qt::UTC).toString(Qt::ISODateWithMs)},
        {QStringLiteral("kind"), kind},
        {QStringLiteral("error"), description},
    };
    if (!stack.isEmpty())
        object.insert(QStringLiteral("stack"), stack);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void CrashReporter::recordError(const QString &description)
{
    qCWarning(lcCrash).noquote() << "error:" << description;
    m_log.append(entry(QStringLiteral("toolkit"), description, QString()));
}

void CrashReporter::recordUncaught(const QString &description, const QString &stack)
{
    qCWarning(lcCrash).noquote() << "uncaught error:" << description << (stack.isEmpty() ? QString() : QStringLiteral("\n") + stack);
    // Written at once: the process may be about to end.
    m_log.appendNow(entry(QStringLiteral("uncaught"), description, stack));
}

} // namespace pagora::shell
