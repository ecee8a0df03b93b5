#pragma once

#include "shell/Controller.h"

#include <QString>

namespace pagora::checkout {

// The screen the payment's return link opens: success or failure, the buyer's name and the amount
// of the basket that went to payment. Reads the settings once; changes nothing. The link only
// chooses the form: the library, fetched again from the service, is what says what was bought.
class PaymentStatusController : public pagora::shell::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the payment status route")
    Q_PROPERTY(bool success READ success WRITE setSuccess NOTIFY changed)
    Q_PROPERTY(QString fullName READ fullName NOTIFY changed)
    Q_PROPERTY(QString amountText READ amountText NOTIFY changed)

public:
    // The outcome comes from the route's "success" argument when there is one.
    explicit PaymentStatusController(QObject *parent = nullptr);

    bool success() const { return m_success; }
    void setSuccess(bool success);
    // "" when "UserInfo" holds no name.
    QString fullName() const { return m_fullName; }
    // The submitted basket's total with separators and " تومان"; "" when unknown.
    QString amountText() const { return m_amountText; }

    // Back to the library, which fetches the user's books again.
    Q_INVOKABLE void showBooks();
    // Closes this screen (back to the basket).
    Q_INVOKABLE void backToBasket();
    Q_INVOKABLE void contactSupport();

    // Reads "UserInfo" and "SubmitedBasket" again.
    void reload();

signals:
    void changed();

private:
    bool m_success = false;
    QString m_fullName;
    QString m_amountText;
};

} // namespace pagora::checkout
