#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <memory>

namespace pagora::storegen {

// The generator shapes Persian text and paints offscreen images, which needs the GUI side of Qt
// (fonts) but never a window.
class GuiSupport
{
public:
    // An application object able to lay out text without a display: a QGuiApplication on the
    // offscreen platform unless QT_QPA_PLATFORM already names one. For server and tool main()s.
    static std::unique_ptr<QCoreApplication> createApplication(int &argc, char **argv);

    // Makes sure a QGuiApplication exists (creating an offscreen one when the process has no
    // application at all) and that the Arabic-script fonts are registered.
    static bool ensureReady(QString *error);

    // Font families for page text: an Arabic-script face first, a Latin face for English terms.
    static QStringList textFamilies();
};

} // namespace pagora::storegen
