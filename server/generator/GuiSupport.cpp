/*
 * Prepares Qt for text layout and painting without a display. A program either creates its
 * application through createApplication() or lets ensureReady() make one, and ensureReady() then
 * registers the fonts that textFamilies() names. It must succeed before text is laid out with
 * those families.
 */
#include "generator/GuiSupport.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMutex>

namespace pagora::storegen {

namespace {

const char *const kFontDir = "/usr/share/fonts/truetype/noto/";
const char *const kArabicFamily = "Noto Naskh Arabic";
const char *const kLatinFamily = "Noto Serif";

// Has to run before the QGuiApplication is constructed, as Qt picks its platform plugin there. An
// empty variable counts as unset.
void useOffscreenPlatformByDefault()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace

std::unique_ptr<QCoreApplication> GuiSupport::createApplication(int &argc, char **argv)
{
    useOffscreenPlatformByDefault();
    return std::make_unique<QGuiApplication>(argc, argv);
}

bool GuiSupport::ensureReady(QString *error)
{
    // The lock makes simultaneous first calls take turns, so one application is created and the
    // fonts are registered once.
    static QMutex mutex;
    static bool fontsReady = false;
    QMutexLocker lock(&mutex);

    if (!QCoreApplication::instance()) {
        useOffscreenPlatformByDefault();
        // Lives as long as the process: the server or tool asked us to render and has no
        // application of its own.
        static int argc = 1;
        // Qt keeps referring to argc and argv after construction, so these are static rather than
        // local.
        static char name[] = "pagora-storegen";
        static char *argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
    // A plain QCoreApplication cannot be upgraded or replaced here, so the call fails instead.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (error)
            *error = QStringLiteral("the catalogue generator needs a QGuiApplication "
                                    "(use GuiSupport::createApplication)");
        return false;
    }
    if (fontsReady)
        return true;

    const QStringList files = {QStringLiteral("NotoNaskhArabic-Regular.ttf"),
                               QStringLiteral("NotoNaskhArabic-Bold.ttf"),
                               QStringLiteral("NotoSerif-Regular.ttf"),
                               QStringLiteral("NotoSerif-Bold.ttf")};
    // Missing files are skipped. Only the Arabic family is required below, and an installed system
    // font can supply it too.
    for (const QString &file : files) {
        const QString path = QString::fromLatin1(kFontDir) + file;
        if (QFile::exists(path))
            QFontDatabase::addApplicationFont(path);
    }
    if (!QFontDatabase::families().contains(QString::fromLatin1(kArabicFamily))) {
        if (error)
            *error = QStringLiteral("font family \"%1\" not found (package fonts-noto-core)")
                         .arg(QString::fromLatin1(kArabicFamily));
        return false;
    }
    // Set only on success, so a failed call is tried again in full next time.
    fontsReady = true;
    return true;
}

QStringList GuiSupport::textFamilies()
{
    return {QString::fromLatin1(kArabicFamily), QString::fromLatin1(kLatinFamily)};
}

} // namespace pagora::storegen
