// Renders a QML file to a PNG without a display, for looking at screens and widgets.
//
//   pagora-qmlshot FILE.qml OUT.png [--width 650] [--height 900] [--dark] [--ltr] [--wait 400]
//   pagora-qmlshot --svg IN.svg OUT.png WIDTH      (rasterise a drawing with Qt's renderer)
//
// The file is loaded inside an ApplicationWindow with the client's fonts, palette (light or
// dark) and right-to-left mirroring, like the application shows it. A root that is itself a
// Window is shown as it is.
#include "ui/cpp/Fonts.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QSvgRenderer>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

// Takes two file names and either rasterises an SVG directly or loads a QML file, waits a moment
// and saves a grab of its window. The QML modules are linked statically, so their plugins have to
// be imported here by name for the engine to find them. The file is first created on its own to
// see whether its root is a window; if not, it is loaded again inside a generated one. The exit
// code is 0 when the image was saved, 1 on failure and 2 for missing arguments.
Q_IMPORT_QML_PLUGIN(Pagora_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_UiPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_FeaturesPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_AppPlugin)

namespace {

int rasteriseSvg(const QString &in, const QString &out, int width)
{
    QSvgRenderer renderer(in);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "qmlshot: cannot read %s\n", qPrintable(in));
        return 1;
    }
    // The box is so tall that the width is the limit for ordinary drawings: a 100x50 drawing with
    // width 200 becomes 200x100.
    const QSize size = renderer.defaultSize().scaled(width, 100000, Qt::KeepAspectRatio);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it is cleared before painting.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    return image.save(out) ? 0 : 1;
}

// Builds the source of a window that sets the theme and mirroring and loads the file through a
// Loader. The address is filled in last, because a later arg() could take a percent sign and digit
// inside it for a placeholder.
QByteArray wrapper(const QUrl &file, int width, int height, bool dark, bool rtl)
{
    return QStringLiteral(R"(
import QtQuick
import QtQuick.Controls
import Pagora.Ui
ApplicationWindow {
    width: %1; height: %2; visible: true
    color: PgColors.backgroundColor
    font.family: PgColors.fontFamily
    Component.onCompleted: { PgColors.isDark = %3; AppConfig.windowWidth = width; AppConfig.windowHeight = height }
    Item {
        anchors.fill: parent
        LayoutMirroring.enabled: %4
        LayoutMirroring.childrenInherit: true
        Loader { anchors.fill: parent; source: "%5" }
    }
}
)")
        .arg(width)
        .arg(height)
        .arg(dark ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(rtl ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(file.toString())
        .toUtf8();
}

} // namespace

int main(int argc, char *argv[])
{
    // The platform is chosen while the application object is constructed, so this must come before
    // it. A value already set in the environment wins, which allows a run on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE"))
        qputenv("QT_QUICK_CONTROLS_STYLE", "Material");
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.addPositionalArgument("file", "QML file (or SVG with --svg)");
    parser.addPositionalArgument("out", "PNG to write");
    parser.addOption({"svg", "rasterise an SVG drawing instead"});
    parser.addOption({"width", "window width", "px", "650"});
    parser.addOption({"height", "window height", "px", "900"});
    parser.addOption({"dark", "dark theme"});
    parser.addOption({"ltr", "left to right (no mirroring)"});
    parser.addOption({"wait", "milliseconds to let animations and images settle", "ms", "400"});
    parser.addHelpOption();
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    // Prints the usage and ends the program, so the lines below can rely on two arguments.
    if (args.size() < 2)
        parser.showHelp(2);

    // Drawings need neither fonts nor a QML engine, so they are done before both are set up. The
    // width is an optional third argument.
    if (parser.isSet("svg"))
        return rasteriseSvg(args.at(0), args.at(1), args.value(2, QStringLiteral("200")).toInt());

    pagora::ui::installFonts();
    const bool rtl = !parser.isSet("ltr");
    QGuiApplication::setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    const QUrl file = QUrl::fromLocalFile(QFileInfo(args.at(0)).absoluteFilePath());

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent probe(&engine, file);
    // A file that fails to compile gives a null object and takes the same path as a root that is
    // no window.
    QObject *probed = probe.isReady() ? probe.create() : nullptr;
    QQuickWindow *window = qobject_cast<QQuickWindow *>(probed);
    if (!window) {
        // The wrapper creates its own instance of the file, so the trial one is dropped. Deleting
        // null does nothing.
        delete probed;
        engine.loadData(wrapper(file, parser.value("width").toInt(), parser.value("height").toInt(),
                                parser.isSet("dark"), rtl));
        if (engine.rootObjects().isEmpty())
            return 1;
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    } else {
        // A root window gets only its size from the options; the dark setting is passed to the
        // wrapper alone.
        window->setWidth(parser.value("width").toInt());
        window->setHeight(parser.value("height").toInt());
        // A QML Window is hidden unless it sets its own visibility, and the grab needs a shown
        // one.
        window->show();
    }
    if (!window) {
        std::fprintf(stderr, "qmlshot: %s has no window\n", qPrintable(args.at(0)));
        return 1;
    }
    const QString out = args.at(1);
    // The delay runs in the event loop, so loading and animations go on meanwhile. The captured
    // references stay valid because main() does not return before exec() ends.
    QTimer::singleShot(parser.value("wait").toInt(), &app, [&] {
        const QImage image = window->grabWindow();
        const bool ok = image.save(out);
        std::printf("qmlshot: %s %dx%d -> %s\n", ok ? "wrote" : "FAILED", image.width(),
                    image.height(), qPrintable(out));
        app.exit(ok ? 0 : 1);
    });
    return app.exec();
}
