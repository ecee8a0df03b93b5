#pragma once

#include <QObject>
#include <QUrl>
#include <QVariantMap>

#include <functional>

namespace pagora::shell {

class SingleInstance;

// Incoming application links ("pagora:" scheme). A link only selects a screen: the payment
// return opens the payment status screen, whose data the service confirms, once, for the payment
// under way (PaymentUnderWay), and not before start-up has left the splash. Everything else is
// logged and ignored.
class AppLinks : public QObject
{
    Q_OBJECT

public:
    static constexpr int kPaymentReturnDelayMs = 1300;
    static inline const QString kPaymentStatusRoute = QStringLiteral("/PaymentStatus");
    static inline const QString kSplashRoute = QStringLiteral("/");

    explicit AppLinks(QObject *parent = nullptr);

    // The screen pushed (unnamed, on the root navigator) for "/payment_back", with the argument
    // "success"; `binding` registers its controller for the life of that route.
    void setPaymentStatusScreen(const QUrl &screen, std::function<void()> binding = {});

    // Acts on the start-up link, then on every link a later start hands over.
    void initDeepLinks(const QString &initialLink, SingleInstance *instance);
    void openAppLink(const QString &link);

    // The path of a link: "pagora://payment_back?x" and "pagora:/payment_back?x" both give
    // "/payment_back" (a custom scheme's first part lands in the host).
    static QString linkPath(const QUrl &url);

private:
    static bool startUpSettled();
    void showPaymentStatus(bool success);

    QMetaObject::Connection m_waitForStart;
    QUrl m_paymentScreen;
    std::function<void()> m_paymentBinding;
};

} // namespace pagora::shell
