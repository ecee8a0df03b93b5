#include "app/composition/Startup.h"

#include "app/composition/AppPages.h"
#include "net/HttpTransport.h"
#include "net/ServiceContext.h"
#include "shell/AccountController.h"
#include "shell/ConnectionController.h"
#include "shell/AuthController.h"
#include "shell/NetHooks.h"
#include "shell/ServiceRegistry.h"
#include "shell/SettingController.h"
#include "storage/RecordStore.h"
#include "shell/AppLinks.h"
#include "shell/ClientConfig.h"
#include "shell/CrashReporter.h"
#include "shell/InitService.h"
#include "shell/Navigator.h"
#include "shell/PrivateFiles.h"
#include "shell/SingleInstance.h"
#include "shell/ToolkitTranslation.h"
#include "shell/Translate.h"
#include "storage/SettingsStore.h"
#include "features/profile/ProfileRepositoryImp.h"
#include "features/reader/annotations/AnnotationSync.h"
#include "features/reader/opening/ReaderStore.h"
#include "ui/cpp/Fonts.h"

#include <QDir>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTextStream>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Pagora_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_UiPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_FeaturesPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_AppPlugin)

Q_LOGGING_CATEGORY(lcStartup, "pagora.startup")

namespace pagora::app {

namespace {

void printLine(const QString &line)
{
    QTextStream(stdout) << line << Qt::endl;
}

// The main window's title, exactly as the title bar shows it.
const QString kWindowTitle = QStringLiteral("Pagora Reader");

// Time a route's controllers outlive it, so the screen sliding out never loses them.
constexpr int kRouteReleaseDelayMs = 600;

} // namespace

Startup::Startup(QGuiApplication &app)
    : m_app(app)
{
}

Startup::~Startup()
{
    if (m_engine)
        m_engine.reset();
    // Closing a collection folds its log into its file: a collection left open at exit keeps
    // everything in the log, where one damaged frame drops every later change. What the screens
    // wrote while closing is queued before this and lands first.
    if (auto *records = shell::ServiceRegistry::instance()->find<storage::RecordStore>()) {
        records->closeAll();
        records->waitForIdle();
    }
}

int runApplication(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    Startup startup(app);
    const int exitCode = startup.start(app.arguments(), QProcessEnvironment::systemEnvironment());
    if (exitCode >= 0)
        return exitCode;
    return app.exec();
}

void Startup::setUpApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Pagora"));
    QCoreApplication::setApplicationName(QStringLiteral("Pagora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PAGORA_VERSION));
    // The platform appends the display name to every window title unless the title already ends
    // with it: the title bar must read exactly "Pagora Reader", so that is the display name too.
    QGuiApplication::setApplicationDisplayName(kWindowTitle);
    QGuiApplication::setDesktopFileName(QStringLiteral("pagora"));
    // The client is Persian only: fa/FA, laid out right to left.
    QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    // Qt Quick's own dialogs, never the desktop's: they follow the window's right-to-left layout
    // and take their words from the client's Persian table.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    if (!shell::installToolkitTranslation())
        qCWarning(lcStartup) << "the Persian table of the toolkit's dialogs is missing";
    QQuickStyle::setStyle(QStringLiteral("Material"));
    if (!ui::installFonts())
        qCWarning(lcStartup) << "the client's fonts could not be loaded; using the system's";
}

bool Startup::openSettings()
{
    const shell::ClientConfig &config = shell::ClientConfig::current();
    // Settings live in the config folder, unless the data folder was chosen explicitly (tests,
    // portable use), which then holds everything.
    const bool dataDirChosen = config.sourceOf(QStringLiteral("dataDir")) != shell::ClientConfig::Source::Default;
    const QString folder = dataDirChosen || config.configDir().isEmpty() ? config.dataDir() : config.configDir();
    shell::PrivateFiles::makePrivateFolder(folder);
    return storage::SettingsStore::instance()->open(folder);
}

void Startup::initDependency()
{
    // The introduction and sign-in animations are not preloaded: the player reads and parses its
    // file itself (from the compiled-in resources, at once), so a decoded copy kept here would
    // never be used.

    shell::Navigator *navigator = shell::Navigator::instance();
    navigator->setRoutes(AppPages::pages());
    navigator->setReleaseDelayMs(kRouteReleaseDelayMs);

    m_engine = std::make_unique<QQmlApplicationEngine>();
    // QML errors of the screens go to the crash log like any other toolkit error.
    shell::CrashReporter::instance()->watchEngine(m_engine.get());
    // Our QML modules are compiled in under this prefix (not a default import path in Qt 6.4).
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Pagora/App/Main.qml")));
    const QList<QObject *> roots = m_engine->rootObjects();
    m_window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
    if (!m_window)
        return;
    m_window->resize(680, 900);
    m_window->setMinimumSize(QSize(300, 500));
    m_window->setMaximumSize(QSize(2000, 1600));
    m_window->setTitle(kWindowTitle);
    QObject::connect(m_window, &QQuickWindow::frameSwapped, m_window, [this] {
        if (m_firstFrameMs >= 0)
            return;
        m_firstFrameMs = m_clock.elapsed();
        qCInfo(lcStartup) << "first frame after" << m_firstFrameMs << "ms";
    });
    m_window->show();
    m_window->requestActivate();
}

void Startup::injector()
{
    shell::ServiceRegistry *registry = shell::ServiceRegistry::instance();
    const shell::ClientConfig &config = shell::ClientConfig::current();

    // The record store in the data folder, with the record codecs (type ids 1..9, 11, 10).
    // Opening runs on the store's worker; operations asked for meanwhile queue behind it.
    auto *records = new storage::RecordStore;
    records->registerDefaultCodecs();
    records->open(config.dataDir());
    registry->putPermanent(records);
    // The reader keeps its books in the same store rather than opening a second one.
    reader::ReaderStore::instance()->setRecordStore(records);

    // The controllers of the whole run, in this order.
    auto *settings = registry->putPermanent(new shell::SettingController);
    auto *auth = registry->putPermanent(new shell::AuthController);
    auth->setProfileLoader(profile::ProfileRepositoryImp::profileLoader());
    registry->putPermanent(new shell::AccountController);
    // A change the system reports about its network makes the connection state ask the service.
    shell::ConnectionController::followSystemNetwork();
    // Keeps annotations and the service in step for the whole run, past every reader screen.
    reader::AnnotationSync::instance();
    AppPages::permanentBindings();

    // What the request layer asks the shell for.
    shell::NetHooks::install(settings, auth);

    if (m_window)
        m_window->setProperty("settings", QVariant::fromValue<QObject *>(settings));
}

void Startup::initServices()
{
    printLine(QStringLiteral("starting services ..."));
    injector();
    printLine(QStringLiteral("All services started..."));
}

int Startup::start(const QStringList &arguments, const QProcessEnvironment &environment)
{
    m_clock.start();
    setUpApplication();

    shell::ClientConfig config;
    QString error;
    if (!config.resolve(arguments, environment, &error)) {
        QTextStream(stderr) << error << Qt::endl;
        return 2;
    }
    if (config.helpRequested()) {
        printLine(shell::ClientConfig::helpText());
        return 0;
    }
    shell::ClientConfig::setCurrent(config);
    net::ServiceContext &context = net::ServiceContext::instance();
    context.setBaseAddress(config.serviceUrl());
    context.setImageBase(config.imageUrl());
    context.setClientKind(config.clientKind());

    // One client per user and data folder: a second start hands its link over and leaves.
    m_instance = std::make_unique<shell::SingleInstance>(config.dataDir());
    if (m_instance->forwardToRunning(config.appLink())) {
        printLine(QStringLiteral("Pagora is already running; the link was handed over."));
        return 0;
    }
    m_instance->listen();

    // Personal data: the data folder is the user's alone, and so is every file made from here on.
    shell::PrivateFiles::restrictNewFiles();
    if (!shell::PrivateFiles::makePrivateFolder(config.dataDir()))
        qCWarning(lcStartup) << "the data folder could not be made private";
    if (!openSettings())
        qCWarning(lcStartup) << "settings are kept in memory only this run";
    // The error hooks (crash log) and the local event log live in the data folder.
    shell::InitService::initFireBase(config.dataDir());
    net::HttpTransport::instance(); // one shared client, at most 5 requests per host
    shell::Translate::instance()->load(QStringLiteral("fa"));

    initDependency();
    if (!m_window) {
        QTextStream(stderr) << "pagora: the main window could not be created" << Qt::endl;
        return 1;
    }
    initServices();

    m_links = std::make_unique<shell::AppLinks>();
    m_links->setPaymentStatusScreen(AppPages::paymentStatusScreen(), &AppPages::paymentStatusBinding);
    QObject::connect(m_instance.get(), &shell::SingleInstance::activationRequested, m_window, [this] {
        m_window->show();
        m_window->raise();
        m_window->requestActivate();
    });
    m_links->initDeepLinks(config.appLink(), m_instance.get());

    shell::Navigator::instance()->pushNamed(QStringLiteral("/"));
    return -1;
}

} // namespace pagora::app
