// Start-up, as the user waits for it:
//  1. the client from its launch to its first frame on screen, against a minimal Qt Quick window
//     (one coloured rectangle) launched the same way in the same run: each is a fresh process,
//     timed from the launch to the line it prints once its first frame is drawn;
//  2. a first run of the demo command: pagora-store on an empty data folder (it generates the
//     demo catalogue) until it listens, then the client's first frame.
// Prints the figures and the lines of the benchmark table (scripts/bench.sh).
//
//   bench_startup                 both
//   bench_startup --no-first-run  only 1 (no catalogue generation)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// The child: a bare window with one rectangle; prints "first frame" once it is drawn.
int runMinimalWindow(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nWindow { width: 680; height: 900; visible: true; color: \"#FCFCFC\"\n"
                      "  Rectangle { anchors.centerIn: parent; width: 200; height: 50; color: \"#FF7C09\" } }",
                      QUrl());
    QObject *root = component.create();
    auto *window = qobject_cast<QQuickWindow *>(root);
    if (!window)
        return 1;
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [] {
        std::printf("first frame\n");
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    return app.exec();
}

// Launches `program` and returns the milliseconds until a line holding `marker` appears on its
// output (-1 when it does not within the time limit); the process is then stopped.
qint64 msToLine(const QString &program, const QStringList &args, const QByteArray &marker, int limitMs = 60000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    QByteArray seen;
    qint64 found = -1;
    QElapsedTimer clock;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::readyRead, &loop, [&] {
        seen += process.readAll();
        if (found < 0 && seen.contains(marker)) {
            found = clock.elapsed();
            loop.quit();
        }
    });
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    clock.start();
    process.start(program, args);
    loop.exec();
    process.kill();
    process.waitForFinished(5000);
    return found;
}

qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--minimal-window") == 0)
        return runMinimalWindow(argc, argv);
    QCoreApplication app(argc, argv);
    const bool firstRun = !app.arguments().contains(QStringLiteral("--no-first-run"));
    const QString self = QCoreApplication::applicationFilePath();
    const QString client = qEnvironmentVariable("PAGORA_CLIENT_BIN", QStringLiteral(PAGORA_CLIENT_BIN_PATH));
    const QString store = qEnvironmentVariable("PAGORA_STORE_BIN", QStringLiteral(PAGORA_STORE_BIN_PATH));

    // The client starts against a closed port: the first frame (the splash) does not wait for
    // the service. A fresh data folder each time, as on a first start.
    QList<qint64> minimal;
    QList<qint64> full;
    for (int i = 0; i < 5; ++i) {
        minimal << msToLine(self, {QStringLiteral("--minimal-window")}, "first frame");
        QTemporaryDir data;
        full << msToLine(client, {QStringLiteral("--data-dir"), data.path(), QStringLiteral("--service-url"),
                                  QStringLiteral("http://127.0.0.1:9")},
                         "first frame after");
    }
    const qint64 minimalMs = median(minimal);
    const qint64 clientMs = median(full);
    std::printf("launch to first frame (median of 5): client %lld ms, minimal Qt Quick window %lld ms\n",
                static_cast<long long>(clientMs), static_cast<long long>(minimalMs));
    std::printf("figure | launch to first frame | %lld | ms | minimal Qt Quick window | %lld\n",
                static_cast<long long>(clientMs), static_cast<long long>(minimalMs));

    if (firstRun) {
        QTemporaryDir data;
        const QString portFile = data.filePath(QStringLiteral("port"));
        QProcess service;
        service.setProcessChannelMode(QProcess::MergedChannels);
        service.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer clock;
        clock.start();
        service.start(store, {QStringLiteral("--data-dir"), data.filePath(QStringLiteral("store")), QStringLiteral("--port"),
                              QStringLiteral("0"), QStringLiteral("--port-file"), portFile, QStringLiteral("--quiet")});
        while (clock.elapsed() < 600000 && service.state() != QProcess::NotRunning
               && !(QFile::exists(portFile) && QFile(portFile).size() > 0)) {
            QEventLoop loop;
            QTimer::singleShot(50, &loop, &QEventLoop::quit);
            loop.exec();
        }
        const qint64 listening = clock.elapsed();
        const QString port = [&] {
            QFile f(portFile);
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
        }();
        QTemporaryDir clientData;
        const qint64 frame = port.isEmpty() ? -1
            : msToLine(client, {QStringLiteral("--data-dir"), clientData.path(), QStringLiteral("--service-url"),
                                QStringLiteral("http://127.0.0.1:") + port},
                       "first frame after");
        service.kill();
        service.waitForFinished(5000);
        if (port.isEmpty() || frame < 0) {
            std::printf("first run: the service did not start\n");
            return 1;
        }
        std::printf("first run (demo catalogue generated): service listening after %lld ms, client window %lld ms later\n",
                    static_cast<long long>(listening), static_cast<long long>(frame));
        std::printf("figure | first run to the client window | %lld | ms | goal | 20000\n",
                    static_cast<long long>(listening + frame));
    }
    return 0;
}
