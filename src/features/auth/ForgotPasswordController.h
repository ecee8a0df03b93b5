#pragma once

#include "net/CRUDOperationDS.h"
#include "shell/BaseController.h"
#include "shell/auth/ForgotPasswordCommand.h"

#include <QFuture>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace pagora::shell {
class AuthUsecase;
class AuthRepository;
} // namespace pagora::shell

namespace pagora::auth {

// The password-reset form: phone and new password. Step one asks for a code and moves to
// "/OTP"; step two (from the code screen) sends the new password with the code, signs in and
// returns to the home screen.
class ForgotPasswordController : public shell::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("registered by the /ForgotPassword route")
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY fieldsChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY fieldsChanged)
    Q_PROPERTY(bool showPassword READ showPassword WRITE setShowPassword NOTIFY showPasswordChanged)
    Q_PROPERTY(QVariantMap errors READ errors NOTIFY errorsChanged)

public:
    explicit ForgotPasswordController(std::shared_ptr<shell::AuthRepository> repository = {},
                                      QObject *parent = nullptr);
    ~ForgotPasswordController() override;

    void onInit() override;

    QString phone() const { return m_phone; }
    void setPhone(const QString &phone);
    QString password() const { return m_password; }
    void setPassword(const QString &password);
    bool showPassword() const { return m_showPassword; }
    void setShowPassword(bool show);
    Q_INVOKABLE void toggleShowPassword() { setShowPassword(!m_showPassword); }

    QVariantMap errors() const;
    const net::CRUDOperationDS &validation() const { return m_validation; }

    const shell::ForgotPasswordCommand &command();

    Q_INVOKABLE void requestCode() { phoneVerification(); }
    QFuture<bool> phoneVerification() { return requestPhoneCode(true); }
    // A new code for the code screen already showing: the tracking code is replaced, no move.
    QFuture<bool> resendCode() { return requestPhoneCode(false); }
    QFuture<bool> forgotPassword(const QString &code);

signals:
    void fieldsChanged();
    void showPasswordChanged();
    void errorsChanged();

private:
    QFuture<bool> requestPhoneCode(bool openCodeScreen);
    void changed();
    void validate();

    QString m_phone;
    QString m_password;
    bool m_showPassword = false;
    net::CRUDOperationDS m_validation;
    std::optional<shell::ForgotPasswordCommand> m_command;
    std::unique_ptr<shell::AuthUsecase> m_auth;
};

} // namespace pagora::auth
