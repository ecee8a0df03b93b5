#pragma once

#include "shell/RouteDefinition.h"

#include <QList>
#include <QUrl>

namespace pagora::app {

// The route table of the application: each named route with its screen and its binding (the
// step that registers the screen's controllers when the route is entered; they are released when
// the route leaves the stack). The only place that knows every feature.
class AppPages
{
public:
    static QList<shell::RouteDefinition> pages();

    // Registrations that live for the whole run, made right after the long-lived controllers
    // (a feature's shared controller, e.g. the download controller).
    static void permanentBindings();

    // The payment status screen, pushed unnamed by the payment-return application link.
    static QUrl paymentStatusScreen();
    static void paymentStatusBinding();

    // A screen of the Pagora.Features module, by file base name ("LoginScreen").
    static QUrl featureScreen(const QString &baseName);
    // Stands in for a screen that is not built yet; it shows the route name.
    static QUrl placeholder();
};

} // namespace pagora::app
