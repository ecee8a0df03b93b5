#include "shell/AppLinks.h"

#include "core/links/PaymentReturnLink.h"

#include "shell/Navigator.h"
#include "shell/PaymentUnderWay.h"
#include "shell/SingleInstance.h"
#include "shell/Timers.h"
#include "shell/RouteArgs.h"

#include <QTextStream>

namespace pagora::shell {

namespace {

void printLine(const QString &line)
{
    QTextStream(stdout) << line << Qt::endl;
}

} // namespace

AppLinks::AppLinks(QObject *parent)
    : QObject(parent)
{
}

void AppLinks::setPaymentStatusScreen(const QUrl &screen, std::function<void()> binding)
{
    m_paymentScreen = screen;
    m_paymentBinding = std::move(binding);
}

QString AppLinks::linkPath(const QUrl &url)
{
    return core::PaymentReturnLink::pathOf(url);
}

void AppLinks::initDeepLinks(const QString &initialLink, SingleInstance *instance)
{
    printLine(QStringLiteral("getInitialAppLink: ") + initialLink);
    if (!initialLink.isEmpty())
        openAppLink(initialLink);
    if (instance) {
        // Each call adds another connection, so calling this twice with the same instance would
        // open every later link twice.
        connect(instance, &SingleInstance::linkReceived, this, [this](const QString &link) {
            printLine(QStringLiteral("onAppLink: ") + link);
            openAppLink(link);
        });
    }
}

void AppLinks::openAppLink(const QString &link)
{
    const std::optional<bool> outcome = core::PaymentReturnLink::outcomeOf(link);
    if (!outcome) {
        printLine(QStringLiteral("no route for applink ") + link);
        return;
    }
    // Only the payment under way has a return, and only one: taken here, so that a second link
    // (even one arriving within the delay) finds none.
    if (PaymentUnderWay::take().isEmpty()) {
        printLine(QStringLiteral("no payment under way for applink ") + link);
        return;
    }
    const bool success = *outcome;
    Timers::instance()->singleShot(kPaymentReturnDelayMs, this, [this, success] { showPaymentStatus(success); });
}

bool AppLinks::startUpSettled()
{
    // The splash leads on by replacing the whole stack: a screen put over it would go with it.
    const Navigator *navigator = Navigator::instance();
    return navigator->depth() > 0 && navigator->currentRoute() != kSplashRoute;
}

void AppLinks::showPaymentStatus(bool success)
{
    Navigator *navigator = Navigator::instance();
    if (!startUpSettled()) {
        // A link that started the client, or came while the splash still works, waits for the
        // screen the start leads to, however long the start takes.
        disconnect(m_waitForStart);
        m_waitForStart = connect(navigator, &Navigator::currentChanged, this, [this, success] {
            if (!startUpSettled())
                return;
            disconnect(m_waitForStart);
            showPaymentStatus(success);
        });
        return;
    }
    const QVariantMap arguments{{RouteArgs::success, success}};
    // The route table names the status screen like every other one when it has the line.
    if (navigator->definition(kPaymentStatusRoute))
        navigator->pushNamed(kPaymentStatusRoute, arguments);
    else
        navigator->pushScreen(m_paymentScreen, arguments, m_paymentBinding);
}

} // namespace pagora::shell
