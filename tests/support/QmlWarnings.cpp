#include "support/QmlWarnings.h"

#include <QCoreApplication>
#include <QMutex>
#include <QRegularExpression>
#include <QTest>
#include <QTextStream>
#include <QThread>

#include <cstdio>

namespace pagora::test {

namespace {

QMutex g_mutex;
QStringList g_seen;
QStringList g_late;      // printed where no test function could take the failure
QStringList g_offThread; // printed on a worker thread; failed on the GUI thread at the next message
QtMessageHandler g_beforeTest = nullptr; // the handler under QTest's (the default one)
QtMessageHandler g_testLog = nullptr;    // QTest's own
bool g_running = false;

// Words of the engine's and the toolkit's QML diagnostics.
const QRegularExpression &problemWords()
{
    static const QRegularExpression words(QStringLiteral(
        "TypeError|ReferenceError|SyntaxError|RangeError|Binding loop detected|of null|of undefined"
        "|non-existent property|is not a type|is not a function|Unable to assign|Cannot assign"
        "|Cannot open: qrc:|Cannot load|QQmlComponent|QQmlApplicationEngine failed|module .* is not installed"
        "|^QML [A-Za-z]+:|Invalid property assignment|Unknown property|Detected anchors on an item"
        "|Required property .* was not initialized|Could not set initial property|Cannot anchor"));
    return words;
}

QString describe(const QString &file, int line, const QString &message)
{
    if (file.isEmpty() || message.contains(file))
        return message;
    return QStringLiteral("%1 (%2:%3)").arg(message, file).arg(line);
}

bool onGuiThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Fails the running test function, on the GUI thread only (QTest is not thread-safe).
void failNow(const QString &what)
{
    const QByteArray text = what.toUtf8();
    QTest::qFail(text.constData(), __FILE__, __LINE__);
}

void note(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QString file = QString::fromUtf8(context.file ? context.file : "");
    const QString category = QString::fromLatin1(context.category ? context.category : "");
    QString what;
    if (QmlWarnings::isQmlProblem(type, category, file, message))
        what = QStringLiteral("QML warning: ") + describe(file, context.line, message);
    else if (QmlWarnings::isPressOutsideTheWindow(type, message))
        what = QStringLiteral("a press no user can make: ") + message;
    else
        return;
    QStringList pendingOffThread;
    {
        QMutexLocker lock(&g_mutex);
        g_seen.append(what);
        if (!onGuiThread()) {
            g_offThread.append(what);
            return;
        }
        pendingOffThread.swap(g_offThread);
        if (!g_running || !QTest::currentTestFunction()) {
            g_late.append(pendingOffThread);
            g_late.append(what);
            return;
        }
    }
    for (const QString &earlier : std::as_const(pendingOffThread))
        failNow(earlier);
    failNow(what);
}

void beforeTestHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    note(type, context, message);
    if (g_beforeTest)
        g_beforeTest(type, context, message);
}

void testLogHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_testLog)
        g_testLog(type, context, message);
    note(type, context, message);
}

// An image that did not load: a fault when it is one of our own assets; a cover or page picture
// from the service or the cache may fail, and the screens show their placeholder then.
bool isForeignImageFailure(const QString &message)
{
    static const QRegularExpression failure(QStringLiteral("Error (opening|decoding|transferring)|Cannot open:"));
    return failure.match(message).hasMatch() && !message.contains(QLatin1String("qrc:/assets"))
           && !message.contains(QLatin1String(": qrc:")) && !message.contains(QLatin1String(" :/"));
}

} // namespace

bool QmlWarnings::isQmlProblem(QtMsgType type, const QString &category, const QString &file, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return false;
    if (isForeignImageFailure(message))
        return false;
    // console.warn/console.error of our QML, and the engine's own categories.
    if (category == QLatin1String("qml") || category == QLatin1String("js") || category.startsWith(QLatin1String("qt.qml")))
        return true;
    // The engine reports an error at its place in a QML file.
    if (file.startsWith(QLatin1String("qrc:")) || file.startsWith(QLatin1String("file:")) || file.endsWith(QLatin1String(".qml")))
        return true;
    if (message.contains(QLatin1String(".qml:")) && (message.startsWith(QLatin1String("qrc:")) || message.startsWith(QLatin1String("file:"))))
        return true;
    return problemWords().match(message).hasMatch();
}

bool QmlWarnings::isPressOutsideTheWindow(QtMsgType type, const QString &message)
{
    // QTest's own words when a test presses or moves the mouse beyond the window's edge: the
    // event still reaches an item that reaches past the edge, though no user could press there.
    static const QRegularExpression outside(QStringLiteral("^Mouse event at -?\\d+, -?\\d+ occurs outside target window"));
    return type == QtWarningMsg && outside.match(message).hasMatch();
}

int QmlWarnings::exec(QObject *testObject, int argc, char **argv)
{
    // Under QTest's handler, for what is printed after it is gone again (the test object's end).
    g_beforeTest = qInstallMessageHandler(beforeTestHandler);
    QTest::qInit(testObject, argc, argv);
    // Over QTest's handler: QTest prints the line, then the rule fails the test function.
    g_testLog = qInstallMessageHandler(testLogHandler);
    g_running = true;
    const int result = QTest::qRun();
    g_running = false;
    // Put QTest's back, so that its clean-up restores the one under it (ours).
    qInstallMessageHandler(g_testLog);
    QTest::qCleanup();
    return result;
}

int QmlWarnings::finish(int result)
{
    QStringList late;
    {
        QMutexLocker lock(&g_mutex);
        late = g_late + g_offThread;
    }
    if (late.isEmpty())
        return result;
    QTextStream err(stderr);
    err << "FAIL!  : QML warnings were printed outside the test functions:\n";
    for (const QString &line : std::as_const(late))
        err << "   " << line << '\n';
    err.flush();
    return result != 0 ? result : 1;
}

QStringList QmlWarnings::seen()
{
    QMutexLocker lock(&g_mutex);
    return g_seen;
}

} // namespace pagora::test
