#pragma once

#include "net/CRUDOperationDS.h"
#include "shell/BaseController.h"
#include "shell/auth/LoginCommand.h"

#include <QFuture>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace pagora::shell {
class AuthUsecase;
class AuthRepository;
} // namespace pagora::shell

namespace pagora::auth {

// The sign-in form: phone and password, checked after every change; the button sends them.
class LoginController : public shell::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("registered by the /Login route")
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY fieldsChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY fieldsChanged)
    Q_PROPERTY(bool showPassword READ showPassword WRITE setShowPassword NOTIFY showPasswordChanged)
    Q_PROPERTY(QVariantMap errors READ errors NOTIFY errorsChanged)

public:
    explicit LoginController(std::shared_ptr<shell::AuthRepository> repository = {}, QObject *parent = nullptr);
    ~LoginController() override;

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
    Q_INVOKABLE QString errorFor(const QString &key) const { return m_validation.message(key); }

    // The command as it will be sent (username = the normalised phone).
    const shell::LoginCommand &command();
    // Sends the form; true when signed in. Does nothing (false) while the form is invalid or a
    // request is under way.
    Q_INVOKABLE void login() { submit(); }
    QFuture<bool> submit();

signals:
    void fieldsChanged();
    void showPasswordChanged();
    void errorsChanged();

private:
    void validate();

    QString m_phone;
    QString m_password;
    bool m_showPassword = false;
    net::CRUDOperationDS m_validation;
    std::optional<shell::LoginCommand> m_command;
    std::unique_ptr<shell::AuthUsecase> m_auth;
};

} // namespace pagora::auth
