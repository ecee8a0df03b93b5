#pragma once

#include "records/BasketModel.h"
#include "shell/BaseController.h"
#include "shell/cart/ShoppingCartUsecase.h"

#include <QFuture>
#include <QJsonObject>

#include <optional>

namespace pagora::checkout {

// The checkout sheet: shipping details from the profile, the coupon, shipping cost and total,
// and the pay button that asks the service for a payment and opens its page in the browser.
// Registered the first time the sheet opens and kept for the rest of the run, so every opening
// starts afresh in init(): a coupon belongs to the one checkout in which the service confirmed it.
// The total shown is at every moment what the service will charge: the discount of a coupon
// only while that very coupon is in the field, and shipping on top.
class ShoppingCartPayController : public pagora::shell::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("registered when the checkout sheet first opens")
    Q_PROPERTY(QString couponText READ couponText WRITE setCouponText NOTIFY couponTextChanged)
    Q_PROPERTY(bool couponApplied READ couponApplied NOTIFY couponChanged)
    Q_PROPERTY(bool couponChecking READ couponChecking NOTIFY couponChanged)
    Q_PROPERTY(bool transactionRunning READ transactionRunning NOTIFY transactionRunningChanged)
    Q_PROPERTY(QString city READ city NOTIFY shippingChanged)
    Q_PROPERTY(QString postalCode READ postalCode NOTIFY shippingChanged)
    Q_PROPERTY(QString address READ address NOTIFY shippingChanged)
    Q_PROPERTY(QString transportText READ transportText NOTIFY basketChanged)
    Q_PROPERTY(QString totalText READ totalText NOTIFY basketChanged)
    Q_PROPERTY(QString struckTotalText READ struckTotalText NOTIFY basketChanged)
    // Why no total can be shown ("" when one can): the service's basket states none, or one that
    // cannot be charged.
    Q_PROPERTY(QString amountProblem READ amountProblem NOTIFY basketChanged)
    Q_PROPERTY(int orderCount READ orderCount NOTIFY basketChanged)
    // The payment page's address when the system could not open it; "" otherwise.
    Q_PROPERTY(QString paymentAddress READ paymentAddress NOTIFY paymentAddressChanged)

public:
    static inline const QString kSubmitedBasketKey = QStringLiteral("SubmitedBasket");

    explicit ShoppingCartPayController(std::shared_ptr<shell::ShoppingCartRepository> repository = {},
                                       QObject *parent = nullptr);

    // The sheet opens with this basket (the basket screen's last answer).
    Q_INVOKABLE void init(const QVariantMap &basket);
    void init(const QJsonObject &basket);
    void init(const records::BasketModel &basket);

    QString couponText() const { return m_couponText; }
    void setCouponText(const QString &text);
    bool couponApplied() const { return m_couponApplied; }
    bool couponChecking() const { return m_couponChecking; }
    bool transactionRunning() const { return m_transactionRunning; }

    // Shipping details of the signed-in profile; "" when missing. Digits in Persian.
    QString city() const;
    QString postalCode() const;
    QString address() const;

    // The amounts of the sheet, in Persian digits. The struck amount is "" when no discount.
    QString transportText() const;
    QString totalText() const;
    QString struckTotalText() const;
    QString amountProblem() const;
    int orderCount() const { return int(m_orders.size()); }
    const std::optional<records::BasketModel> &basketModel() const { return m_basketModel; }

    Q_INVOKABLE static bool checkEmptyField(const QString &text) { return text.isEmpty(); }
    Q_INVOKABLE void checkCoupon();
    // Validates, and on a missing detail shows its message in red.
    Q_INVOKABLE void submit();
    // "true" when the transaction was asked for (or is already running), otherwise the message.
    QString validateAddress();
    void createTransaction();
    QString paymentAddress() const { return m_paymentAddress; }
    // Puts the payment page's address on the clipboard.
    Q_INVOKABLE void copyPaymentAddress();
    // Closes the sheet and opens the profile editor on its address tab.
    Q_INVOKABLE void editProfile();

    // The reference id of a gateway page: what follows the first "postRefId('" up to the next "'".
    static QString refIdOf(const QString &page);
    // The payment page for a reference id, on the service's address.
    static QUrl paymentPage(const QString &refId);

signals:
    void couponTextChanged();
    void couponChanged();
    void transactionRunningChanged();
    void shippingChanged();
    void basketChanged();
    // The sheet should close.
    void closeRequested();
    void paymentAddressChanged();

private:
    void setBasket(const records::BasketModel &basket);
    void setTransactionRunning(bool running);
    void setCouponState(bool applied, bool checking);
    void onGatewayAnswer(const QVariant &answer);
    void setPaymentAddress(const QString &address);
    // Back to the basket as it was handed over, without any coupon's discount.
    void dropCoupon();

    shell::ShoppingCartUsecase m_usecase;
    std::optional<records::BasketModel> m_basketModel;
    // The basket the sheet was opened with, as the service charges it without a coupon.
    records::BasketModel m_plainBasket;
    // The coupon the service confirmed for this basket; "" when none.
    QString m_appliedCoupon;
    // Counts openings and coupon edits: a coupon answer for an earlier one is dropped.
    int m_couponGeneration = 0;
    // The text of the check on its way, if any.
    QString m_checkingCoupon;
    QList<records::Order> m_orders;
    QString m_couponText;
    bool m_couponApplied = false;
    bool m_couponChecking = false;
    bool m_transactionRunning = false;
    QString m_paymentAddress;
};

} // namespace pagora::checkout
