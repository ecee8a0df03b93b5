/*
 * Creates one QObject on the first call, moves it to the application's thread if another thread
 * asked first, and returns that same object on later calls.
 */
#include "core/LastingContext.h"

#include <QCoreApplication>

namespace pagora::core {

QObject *lastingContext()
{
    // Never deleted, on purpose: see the header.
    static QObject *context = [] {
        auto *object = new QObject;
        object->setObjectName(QStringLiteral("lasting context"));
        if (QCoreApplication *app = QCoreApplication::instance(); app && object->thread() != app->thread())
            object->moveToThread(app->thread());
        return object;
    }();
    return context;
}

} // namespace pagora::core
