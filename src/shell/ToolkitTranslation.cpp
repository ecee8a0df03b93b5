#include "ToolkitTranslation.h"

#include <QCoreApplication>
#include <QTranslator>

namespace pagora::shell {

bool installToolkitTranslation()
{
    // Lives as long as the application; installed once, however often this is called.
    static QTranslator *translator = nullptr;
    if (translator)
        return true;
    auto *candidate = new QTranslator(QCoreApplication::instance());
    if (!candidate->load(QStringLiteral(":/i18n/toolkit_fa.qm"))) {
        delete candidate;
        return false;
    }
    translator = candidate;
    return QCoreApplication::installTranslator(translator);
}

} // namespace pagora::shell
