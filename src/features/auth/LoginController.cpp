/*
 * Signs in with phone and password in one request. Each field change reaches check(), which fills
 * m_command through command() and validates what would be sent, not the raw text. submit() sends
 * that command if the form is valid and idle, then hands the answer, the phone sent and the saved
 * return target to SignInCompletion.
 */
#include "features/auth/LoginController.h"

#include "core/WhenAlive.h"
#include "core/validation/AuthServices.h"
#include "core/validation/PhoneNumber.h"
#include "features/auth/FormErrors.h"
#include "features/auth/SignInCompletion.h"
#include "shell/Routing.h"
#include "shell/auth/AuthUsecase.h"

namespace pagora::auth {

LoginController::LoginController(std::shared_ptr<shell::AuthRepository> repository, QObject *parent)
    : FormController(parent)
    , m_auth(std::make_unique<shell::AuthUsecase>(std::move(repository)))
{
}

LoginController::~LoginController() = default;

void LoginController::onInit()
{
    resetPhoneAndPassword();
    m_command.reset();
    takeReturnTo();
    // Last, because it validates the fields as they stand: run earlier, it would judge the old
    // text.
    formReset();
}

void LoginController::openForgotPassword()
{
    shell::pgPushNamed(QStringLiteral("/ForgotPassword"), returnArguments());
}

void LoginController::openRegistration()
{
    shell::pgPushNamed(QStringLiteral("/Register"), returnArguments());
}

const shell::LoginCommand &LoginController::command()
{
    if (!m_command)
        m_command.emplace();
    // A text that is no number gives no phone at all (and so the phone message), rather than
    // quietly sending the last number that was valid while the field shows something else.
    m_command->username = core::normalisePhone(phone()).value_or(QString());
    m_command->password = password();
    return *m_command;
}

net::CRUDOperationDS LoginController::check()
{
    const shell::LoginCommand &filled = command();
    net::CRUDOperationDS result;
    FormErrors::addAll(result, core::AuthServices::validateLogin(filled.username, filled.password));
    return result;
}

QFuture<bool> LoginController::submit()
{
    if (!isFormValid() || isLoading())
        return QtFuture::makeReadyFuture(false);
    // Copied so that typing during the request cannot alter the phone passed on with the answer.
    const shell::LoginCommand sent = command();
    const QString phone = sent.username;
    setIsLoading(true);
    return core::whenAlive(m_auth->login(sent), this, [this, phone](const net::Result<shell::LoginModel> &result) {
        if (result.isOk())
            SignInCompletion::apply(result.value(), phone, returnTo());
        // Cleared on both outcomes, or submit() would refuse a retry after a failure.
        setIsLoading(false);
        return result.isOk();
    });
}

} // namespace pagora::auth
