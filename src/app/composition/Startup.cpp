#include "app/composition/Startup.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Pagora_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_UiPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_FeaturesPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_AppPlugin)

namespace pagora::app {

int runApplication(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Pagora/App/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}

} // namespace pagora::app
