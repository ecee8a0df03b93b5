// The title bar of the real window, as an X11 window manager reads it (_NET_WM_NAME), under a
// virtual X server (see CMakeLists.txt): exactly "Pagora Reader", with nothing appended.

#include "app/composition/Startup.h"
#include "shell/Timers.h"
#include "shell/VirtualTimers.h"

#include <QGuiApplication>
#include <QProcess>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace pagora;

class WindowTitleCheck : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    shell::VirtualTimers timers;

    static QString windowProperty(WId window, const QString &name)
    {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), name});
        if (!xprop.waitForFinished(10000))
            return QStringLiteral("xprop did not answer");
        return QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    }

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server (run through ctest, which starts one)");
        shell::Timers::setInstance(&timers);
    }

    void titleBarReadsPagoraReader()
    {
        app::Startup startup(*qApp);
        QCOMPARE(startup.start({QStringLiteral("pagora"), QStringLiteral("--data-dir"), dir.path(),
                                QStringLiteral("--service-url"), QStringLiteral("http://127.0.0.1:9")},
                               QProcessEnvironment()),
                 -1);
        QQuickWindow *window = startup.window();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(windowProperty(window->winId(), QStringLiteral("_NET_WM_NAME")),
                 QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"Pagora Reader\""));
        // The older name is written as Latin-1 "STRING" when the title fits, so only its text counts.
        QVERIFY(windowProperty(window->winId(), QStringLiteral("WM_NAME"))
                    .endsWith(QStringLiteral(") = \"Pagora Reader\"")));
    }

    void cleanupTestCase() { shell::Timers::setInstance(nullptr); }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(WindowTitleCheck)
#include "WindowTitleCheck.moc"
