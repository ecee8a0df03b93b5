#pragma once

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QStringList>

#include <memory>

class QGuiApplication;
class QQmlApplicationEngine;
class QQuickWindow;

namespace pagora::shell {
class AppLinks;
class SingleInstance;
} // namespace pagora::shell

namespace pagora::app {

// Runs the whole client: start-up sequence, window, event loop. Returns the exit code.
int runApplication(int argc, char *argv[]);

// The start-up sequence, separated from the event loop so tests can run it offscreen.
class Startup
{
public:
    explicit Startup(QGuiApplication &app);
    ~Startup();

    // Runs every start-up step. Returns -1 when the client is up and the event loop should run;
    // otherwise the exit code (bad configuration, --help, handed over to a running client).
    int start(const QStringList &arguments, const QProcessEnvironment &environment);

    QQuickWindow *window() const { return m_window; }
    QQmlApplicationEngine *engine() const { return m_engine.get(); }
    // Milliseconds from the start of start() to the first frame on screen; -1 until then.
    qint64 firstFrameMs() const { return m_firstFrameMs; }

private:
    void setUpApplication();
    bool openSettings();
    void initDependency();
    void initServices();
    void injector();

    QGuiApplication &m_app;
    QElapsedTimer m_clock;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<shell::SingleInstance> m_instance;
    std::unique_ptr<shell::AppLinks> m_links;
    QQuickWindow *m_window = nullptr;
    qint64 m_firstFrameMs = -1;
};

} // namespace pagora::app
