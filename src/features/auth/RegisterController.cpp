/*
 * Registers an account in two requests. The first sends m_phoneCommand, where this form fills in
 * only the phone, and puts the tracking code it gets into m_command; the second sends m_command
 * with name, phone, password, tracking code and typed code. command() refreshes the first three
 * from the fields and leaves the codes, so the tracking code lasts until a resend replaces it.
 * Both requests share the loading flag, so neither starts while the other runs.
 */
#include "features/auth/RegisterController.h"

#include "core/WhenAlive.h"
#include "core/validation/AuthServices.h"
#include "core/validation/PhoneNumber.h"
#include "features/auth/FormErrors.h"
#include "features/auth/SignInCompletion.h"
#include "shell/Routing.h"
#include "shell/auth/AuthUsecase.h"
#include "shell/RouteArgs.h"

namespace pagora::auth {

RegisterController::RegisterController(std::shared_ptr<shell::AuthRepository> repository, QObject *parent)
    : FormController(parent)
    , m_auth(std::make_unique<shell::AuthUsecase>(std::move(repository)))
{
}

RegisterController::~RegisterController() = default;

void RegisterController::onInit()
{
    // Emptied directly, since setFullName() would run a check and announce messages for a
    // half-cleared form; formReset() does one check at the end.
    m_fullName.clear();
    resetPhoneAndPassword();
    m_termsAccepted = false;
    m_command.reset();
    takeReturnTo();
    formReset();
}

void RegisterController::setFullName(const QString &name)
{
    if (m_fullName == name)
        return;
    m_fullName = name;
    fieldChanged();
}

void RegisterController::setTermsAccepted(bool accepted)
{
    if (m_termsAccepted == accepted)
        return;
    m_termsAccepted = accepted;
    fieldChanged();
}

const shell::RegisterCommand &RegisterController::command()
{
    if (!m_command)
        m_command.emplace();
    // Only the command is trimmed; the field keeps its blanks. A name of blanks alone is checked
    // as an empty one.
    m_command->fullname = m_fullName.trimmed();
    // A text that is no number gives no phone at all (and so the phone message), rather than
    // quietly sending the last number that was valid while the field shows something else.
    m_command->phone = core::normalisePhone(phone()).value_or(QString());
    m_command->password = password();
    return *m_command;
}

net::CRUDOperationDS RegisterController::check()
{
    const shell::RegisterCommand &filled = command();
    net::CRUDOperationDS result;
    // The terms tick is passed by itself, as command() does not put it in the command.
    FormErrors::addAll(result, core::AuthServices::validateRegister(filled.fullname, filled.phone,
                                                                    filled.password, m_termsAccepted));
    return result;
}

QFuture<bool> RegisterController::requestPhoneCode(bool openCodeScreen)
{
    if (!isFormValid() || isLoading())
        return QtFuture::makeReadyFuture(false);
    // For "+98 912 000 0000" this is "989120000000", and the code screen gets "09120000000".
    m_phoneCommand.phone = command().phone;
    // The code screen names the number as people write it, whatever form was typed (its masked
    // text counts characters of a "0912…" number).
    const QString typedPhone = core::localPhoneForm(m_phoneCommand.phone);
    setIsLoading(true);
    return core::whenAlive(
        m_auth->phoneVerification(m_phoneCommand), this,
        [this, typedPhone, openCodeScreen](const net::Result<shell::PhoneVerificationModel> &result) {
            if (result.isOk()) {
                // m_command must hold a value before the tracking code is written into it.
                command();
                m_command->trackingCode = result.value().trackingCode;
                if (openCodeScreen)
                    shell::pgPushNamed(QStringLiteral("/OTP"), {{shell::RouteArgs::screenType, QStringLiteral("Register")},
                                                            {shell::RouteArgs::phone, typedPhone}});
            }
            setIsLoading(false);
            return result.isOk();
        });
}

QFuture<bool> RegisterController::registerWithCode(const QString &code)
{
    if (isLoading())
        return QtFuture::makeReadyFuture(false);
    command();
    // Set after command(), which creates m_command if needed and does not touch the code.
    m_command->code = code;
    const shell::RegisterCommand sent = *m_command;
    setIsLoading(true);
    // sent is captured so that the phone passed on is the one registered, even if the field
    // changed meanwhile.
    return core::whenAlive(m_auth->register_(sent), this, [this, sent](const net::Result<shell::LoginModel> &result) {
        if (result.isOk())
            SignInCompletion::apply(result.value(), sent.phone, returnTo());
        setIsLoading(false);
        return result.isOk();
    });
}

} // namespace pagora::auth
