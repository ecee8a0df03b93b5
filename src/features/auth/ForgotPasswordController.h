#pragma once

#include "features/auth/FormController.h"
#include "shell/auth/ForgotPasswordCommand.h"

#include <QFuture>

#include <memory>
#include <optional>
#include <QtQml/qqmlregistration.h>

namespace pagora::shell {
class AuthUsecase;
class AuthRepository;
} // namespace pagora::shell

namespace pagora::auth {

// The password-reset form: phone and new password. Step one asks for a code and moves to
// "/OTP"; step two (from the code screen) sends the new password with the code, signs in and
// returns to the home screen (and on to the screen the sign-in was asked from, if any).
class ForgotPasswordController : public pagora::auth::FormController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the \"/ForgotPassword\" route")

public:
    explicit ForgotPasswordController(std::shared_ptr<shell::AuthRepository> repository = {},
                                      QObject *parent = nullptr);
    ~ForgotPasswordController() override;

    void onInit() override;



    const shell::ForgotPasswordCommand &command();

    Q_INVOKABLE void requestCode() { phoneVerification(); }
    QFuture<bool> phoneVerification() { return requestPhoneCode(true); }
    // A new code for the code screen already showing: the tracking code is replaced, no move.
    QFuture<bool> resendCode() { return requestPhoneCode(false); }
    QFuture<bool> forgotPassword(const QString &code);

private:
    QFuture<bool> requestPhoneCode(bool openCodeScreen);
    net::CRUDOperationDS check() override;

    std::optional<shell::ForgotPasswordCommand> m_command;
    std::unique_ptr<shell::AuthUsecase> m_auth;
};

} // namespace pagora::auth
