// pagora-store: the local reference store service of Pagora.
#include "lib/StoreOptions.h"
#include "lib/StoreServer.h"

#include <QGuiApplication>

#include <csignal>
#include <cstdio>

namespace {
// Lets the signal handler, which gets no argument of its own, reach the server in main().
pagora::store::StoreServer *runningServer = nullptr;

void onSignal(int)
{
    if (runningServer)
        runningServer->stop();
}
} // namespace

int main(int argc, char *argv[])
{
    // The demo book generator draws text into images; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Made before the options are read, because Qt takes its own arguments out of the list that
    // arguments() returns.
    QGuiApplication app(argc, argv);

    pagora::store::StoreOptions options;
    QString error;
    QStringList args = app.arguments();
    args.removeFirst();
    // Looked for before parsing, so help is printed even when other arguments are wrong.
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        std::fputs(pagora::store::StoreOptions::usage().toUtf8().constData(), stdout);
        return 0;
    }
    if (!options.parse(args, &error)) {
        std::fprintf(stderr, "pagora-store: %s\n%s", error.toUtf8().constData(),
                     pagora::store::StoreOptions::usage().toUtf8().constData());
        // Bad arguments end with 2 and a server that cannot prepare or run with 1, so a calling
        // script can tell them apart.
        return 2;
    }
    pagora::store::StoreServer server(options);
    if (!server.prepare(&error)) {
        std::fprintf(stderr, "pagora-store: %s\n", error.toUtf8().constData());
        return 1;
    }
    // Set before the handlers are installed; until then a signal has its default effect, also
    // during prepare().
    runningServer = &server;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    if (!server.run(&error)) {
        std::fprintf(stderr, "pagora-store: %s\n", error.toUtf8().constData());
        return 1;
    }
    runningServer = nullptr;
    return 0;
}
