// The desktop's own answer to "is there a program for links of this scheme?", with a stand-in for
// xdg-mime on the PATH: a registered program, none, a name that is no scheme, and a query that
// hangs (given up after the bound, in virtual time).

#include "shell/SchemeHandlers.h"
#include "shell/VirtualTimers.h"
#include "support/Await.h"
#include "support/FakeProgram.h"

#include <QFile>
#include <QTest>

using pagora::shell::SchemeHandlers;
using pagora::shell::Timers;
using pagora::shell::VirtualTimers;

class SchemeHandlersTest : public QObject
{
    Q_OBJECT

    pagora::test::FakeProgram bin;
    VirtualTimers timers;

private slots:
    void initTestCase()
    {
        QVERIFY(bin.install(QStringLiteral("xdg-mime"),
                            "#!/bin/sh\n"
                            "echo \"$@\" >> \"$(dirname \"$0\")/asked\"\n"
                            "case \"$3\" in\n"
                            "  x-scheme-handler/whatsapp) echo whatsapp-desktop.desktop ;;\n"
                            "  x-scheme-handler/slow) exec sleep 30 ;;\n"
                            "esac\n"
                            "exit 0\n"));
        Timers::setInstance(&timers);
    }
    void cleanupTestCase()
    {
        bin.restore();
        Timers::setInstance(nullptr);
    }

    void answers_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<bool>("asked");
        QTest::newRow("registered") << QStringLiteral("whatsapp") << true << true;
        QTest::newRow("none registered") << QStringLiteral("instagram") << false << true;
        QTest::newRow("upper case") << QStringLiteral("WhatsApp") << true << true;
        QTest::newRow("web") << QStringLiteral("https") << true << false;
        QTest::newRow("mail") << QStringLiteral("mailto") << true << false;
        QTest::newRow("no scheme") << QString() << false << false;
        QTest::newRow("not a scheme") << QStringLiteral("x; rm -rf ~") << false << false;
        QTest::newRow("option-like") << QStringLiteral("--help") << false << false;
    }

    void answers()
    {
        QFETCH(QString, scheme);
        QFETCH(bool, handled);
        QFETCH(bool, asked);
        QFile::remove(bin.filePath(QStringLiteral("asked")));
        SchemeHandlers handlers;
        QCOMPARE(pagora::test::await(handlers.hasHandler(scheme)), handled);
        QCOMPARE(QFile::exists(bin.filePath(QStringLiteral("asked"))), asked);
    }

    void aHangingQueryCountsAsNone()
    {
        QFile::remove(bin.filePath(QStringLiteral("asked")));
        SchemeHandlers handlers;
        QFuture<bool> answer = handlers.hasHandler(QStringLiteral("slow"));
        QTRY_VERIFY(QFile::exists(bin.filePath(QStringLiteral("asked"))));
        timers.advance(SchemeHandlers::kQueryBoundMs - 1);
        QCoreApplication::processEvents();
        QVERIFY(!answer.isFinished());
        timers.advance(1);
        QVERIFY(!pagora::test::await(answer));
    }
};

QTEST_GUILESS_MAIN(SchemeHandlersTest)
#include "tst_schemehandlers.moc"
