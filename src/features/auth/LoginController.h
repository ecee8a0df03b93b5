#pragma once

#include "features/auth/FormController.h"
#include "shell/auth/LoginCommand.h"

#include <QFuture>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <QtQml/qqmlregistration.h>

namespace pagora::shell {
class AuthUsecase;
class AuthRepository;
} // namespace pagora::shell

namespace pagora::auth {

// The sign-in form: phone and password, checked after every change; the button sends them.
class LoginController : public pagora::auth::FormController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the \"/Login\" route")

public:
    explicit LoginController(std::shared_ptr<shell::AuthRepository> repository = {}, QObject *parent = nullptr);
    ~LoginController() override;

    void onInit() override;

    // The other ways in from this screen; a return the sign-in was asked with goes along.
    Q_INVOKABLE void openForgotPassword();
    Q_INVOKABLE void openRegistration();

    // The command as it will be sent (username = the normalised phone).
    const shell::LoginCommand &command();
    // Sends the form; true when signed in. Does nothing (false) while the form is invalid or a
    // request is under way.
    Q_INVOKABLE void login() { submit(); }
    QFuture<bool> submit();

protected:
    net::CRUDOperationDS check() override;

private:

    std::optional<shell::LoginCommand> m_command;
    std::unique_ptr<shell::AuthUsecase> m_auth;
};

} // namespace pagora::auth
