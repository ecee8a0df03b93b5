/*
 * Registers the bundled font files with Qt and names the family used by default. The work is done
 * on the first installFonts() call; later calls return that first result, even a failure, without
 * trying again.
 */
#include "ui/cpp/Fonts.h"

#include "ui/cpp/UiLog.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace pagora::ui {

namespace {

struct Face {
    const char *family;
    const char *resource;
};

constexpr Face kFaces[] = {
    {"IranSans", ":/fonts/IranSans-Regular.ttf"},
    {"IranSans", ":/fonts/IranSans-Bold.ttf"},
    {"IranSansNum", ":/fonts/IranSansNum-Regular.ttf"},
    {"IranSansNum", ":/fonts/IranSansNum-Bold.ttf"},
};

} // namespace

bool installFonts()
{
    static bool done = false;
    static bool ok = false;
    if (done)
        return ok;
    done = true;
    ok = true;
    for (const Face &face : kFaces) {
        const QString wanted = QString::fromLatin1(face.family);
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(face.resource));
        // One face that fails makes the result false, but the loop goes on so that the others
        // still load.
        if (id < 0) {
            qCWarning(lcUi) << "could not load font" << face.resource;
            ok = false;
            continue;
        }
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        // A face built without renaming keeps its own family; map ours onto it.
        if (!families.isEmpty() && !families.contains(wanted))
            QFont::insertSubstitution(wanted, families.first());
    }
    return ok;
}

QString defaultFontFamily()
{
    return QStringLiteral("IranSansNum");
}

} // namespace pagora::ui
