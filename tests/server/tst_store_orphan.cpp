// A pagora-store started by a test program ends with that program: killed without a chance to
// clean up, the program leaves no service process and no listening port behind.

#include "support/StoreProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTest>
#include <QTextStream>

using pagora::test::StoreProcess;

namespace {

const char *const kHelperVariable = "PAGORA_ORPHAN_HELPER";

// The helper: starts a service, says where it is, and waits to be killed.
int runHelper()
{
    StoreProcess store;
    if (!store.start())
        return 3;
    QTextStream(stdout) << store.port() << ' ' << store.processId() << Qt::endl;
    return QCoreApplication::exec();
}

// Gone, or a zombie waiting for whoever adopted it to reap it.
bool processEnded(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || text.mid(close + 2, 1) == "Z";
}

bool portAnswers(int port)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    return socket.waitForConnected(2000);
}

} // namespace

class TestStoreOrphan : public QObject
{
    Q_OBJECT

private slots:
    void serviceEndsWithItsTestProgram()
    {
        if (qEnvironmentVariableIsEmpty("PAGORA_STORE_BIN"))
            QSKIP("PAGORA_STORE_BIN is not set");
#ifndef Q_OS_LINUX
        QSKIP("the parent-death signal is a Linux facility");
#endif
        QProcess helper;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kHelperVariable), QStringLiteral("1"));
        helper.setProcessEnvironment(env);
        helper.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(helper.waitForStarted(10000));
        QByteArray line;
        while (!line.contains('\n') && helper.state() == QProcess::Running) {
            helper.waitForReadyRead(1000);
            line += helper.readAllStandardOutput();
        }
        const QList<QByteArray> parts = line.trimmed().split(' ');
        QCOMPARE(parts.size(), 2);
        const int port = parts.at(0).toInt();
        const qint64 pid = parts.at(1).toLongLong();
        QVERIFY(port > 0 && pid > 0);
        QVERIFY(portAnswers(port));
        QVERIFY(!processEnded(pid));

        helper.kill();
        QVERIFY(helper.waitForFinished(10000));
        // The main thread of a process shows as ended before its last threads (and sockets) are.
        QTRY_VERIFY_WITH_TIMEOUT(processEnded(pid) && !portAnswers(port), 10000);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kHelperVariable))
        return runHelper();
    TestStoreOrphan test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_store_orphan.moc"
