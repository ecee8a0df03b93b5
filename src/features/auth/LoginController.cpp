#include "features/auth/LoginController.h"

#include "core/validation/AuthServices.h"
#include "core/validation/PhoneNumber.h"
#include "features/auth/FormErrors.h"
#include "features/auth/SignInCompletion.h"
#include "shell/auth/AuthUsecase.h"

namespace pagora::auth {

LoginController::LoginController(std::shared_ptr<shell::AuthRepository> repository, QObject *parent)
    : BaseController(parent)
    , m_auth(std::make_unique<shell::AuthUsecase>(std::move(repository)))
{
}

LoginController::~LoginController() = default;

void LoginController::onInit()
{
    m_phone.clear();
    m_password.clear();
    m_command.reset();
    validate();
    emit fieldsChanged();
}

void LoginController::setPhone(const QString &phone)
{
    if (m_phone == phone)
        return;
    m_phone = phone;
    validate();
    emit fieldsChanged();
}

void LoginController::setPassword(const QString &password)
{
    if (m_password == password)
        return;
    m_password = password;
    validate();
    emit fieldsChanged();
}

void LoginController::setShowPassword(bool show)
{
    if (m_showPassword == show)
        return;
    m_showPassword = show;
    emit showPasswordChanged();
}

QVariantMap LoginController::errors() const
{
    return FormErrors::toVariantMap(m_validation);
}

const shell::LoginCommand &LoginController::command()
{
    if (!m_command)
        m_command.emplace();
    // A text that is no number gives no phone at all (and so the phone message), rather than
    // quietly sending the last number that was valid while the field shows something else.
    m_command->username = core::normalisePhone(m_phone).value_or(QString());
    m_command->password = m_password;
    return *m_command;
}

void LoginController::validate()
{
    const shell::LoginCommand &filled = command();
    net::CRUDOperationDS result;
    FormErrors::addAll(result, core::AuthServices::validateLogin(filled.username, filled.password));
    if (!(result == m_validation)) {
        m_validation = result;
        emit errorsChanged();
    }
    setIsFormValid(m_validation.flag());
}

QFuture<bool> LoginController::submit()
{
    if (!isFormValid() || isLoading())
        return QtFuture::makeReadyFuture(false);
    const shell::LoginCommand sent = command();
    const QString phone = sent.username;
    setIsLoading(true);
    return m_auth->login(sent).then(this, [this, phone](const net::Result<shell::LoginModel> &result) {
        if (result.isOk())
            SignInCompletion::apply(result.value(), phone);
        setIsLoading(false);
        return result.isOk();
    });
}

} // namespace pagora::auth
