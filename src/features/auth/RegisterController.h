#pragma once

#include "features/auth/FormController.h"
#include "shell/auth/ForgotPasswordCommand.h"
#include "shell/auth/RegisterCommand.h"

#include <QFuture>

#include <memory>
#include <optional>
#include <QtQml/qqmlregistration.h>

namespace pagora::shell {
class AuthUsecase;
class AuthRepository;
} // namespace pagora::shell

namespace pagora::auth {

// The registration form. Step one asks the service for a code to the phone and moves to "/OTP";
// step two (from the code screen) sends the form with the code and the tracking code.
class RegisterController : public pagora::auth::FormController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the \"/Register\" route")
    Q_PROPERTY(QString fullName READ fullName WRITE setFullName NOTIFY fieldsChanged)
    Q_PROPERTY(bool termsAccepted READ termsAccepted WRITE setTermsAccepted NOTIFY fieldsChanged)

public:
    explicit RegisterController(std::shared_ptr<shell::AuthRepository> repository = {}, QObject *parent = nullptr);
    ~RegisterController() override;

    void onInit() override;

    QString fullName() const { return m_fullName; }
    void setFullName(const QString &name);
    bool termsAccepted() const { return m_termsAccepted; }
    void setTermsAccepted(bool accepted);


    const shell::RegisterCommand &command();
    const shell::ForgotPasswordCommand &phoneCommand() const { return m_phoneCommand; }

    // Step one; true once the code was sent and "/OTP" pushed.
    Q_INVOKABLE void requestCode() { phoneVerification(); }
    QFuture<bool> phoneVerification() { return requestPhoneCode(true); }
    // A new code for the code screen already showing: the tracking code is replaced, no move.
    QFuture<bool> resendCode() { return requestPhoneCode(false); }
    // Step two, with the code typed on the code screen; true when registered and signed in.
    QFuture<bool> registerWithCode(const QString &code);

private:
    QFuture<bool> requestPhoneCode(bool openCodeScreen);
    net::CRUDOperationDS check() override;

    QString m_fullName;
    bool m_termsAccepted = false;
    std::optional<shell::RegisterCommand> m_command;
    shell::ForgotPasswordCommand m_phoneCommand;
    std::unique_ptr<shell::AuthUsecase> m_auth;
};

} // namespace pagora::auth
