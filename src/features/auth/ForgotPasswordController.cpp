/*
 * Runs a password reset as two requests built from the one m_command. The first asks for a code
 * and keeps the tracking code from the answer; the second sends phone, password, tracking code and
 * typed code together, then stores the sign-in and goes home. The check after a field change also
 * goes through command(), which rewrites phone and password but leaves both codes alone, so the
 * tracking code survives between the steps. A request is turned away while another is loading.
 */
#include "features/auth/ForgotPasswordController.h"

#include "core/LastingContext.h"
#include "core/WhenAlive.h"
#include "core/validation/AuthServices.h"
#include "core/validation/PhoneNumber.h"
#include "features/auth/FormErrors.h"
#include "features/auth/SignInCompletion.h"
#include "shell/AuthController.h"
#include "shell/Navigator.h"
#include "shell/Routing.h"
#include "shell/ServiceRegistry.h"
#include "shell/auth/AuthUsecase.h"
#include "shell/RouteArgs.h"

#include <QPointer>
#include <QPromise>


namespace pagora::auth {

ForgotPasswordController::ForgotPasswordController(std::shared_ptr<shell::AuthRepository> repository,
                                                   QObject *parent)
    : FormController(parent)
    , m_auth(std::make_unique<shell::AuthUsecase>(std::move(repository)))
{
}

ForgotPasswordController::~ForgotPasswordController() = default;

void ForgotPasswordController::onInit()
{
    resetPhoneAndPassword();
    // Dropped before formReset(), whose check() builds a fresh command from the emptied fields;
    // the old tracking code and typed code go with it.
    m_command.reset();
    takeReturnTo();
    formReset();
}

const shell::ForgotPasswordCommand &ForgotPasswordController::command()
{
    if (!m_command)
        m_command.emplace();
    m_command->phone = core::normalisePhoneOrPrefix(phone());
    m_command->password = password();
    return *m_command;
}

net::CRUDOperationDS ForgotPasswordController::check()
{
    const shell::ForgotPasswordCommand &filled = command();
    net::CRUDOperationDS result;
    FormErrors::addAll(result, core::AuthServices::validateForgotPassword(filled.phone, filled.password));
    return result;
}

QFuture<bool> ForgotPasswordController::requestPhoneCode(bool openCodeScreen)
{
    if (!isFormValid() || isLoading())
        return QtFuture::makeReadyFuture(false);
    // A copy, because command() returns a reference to m_command, which the check after each field
    // change rewrites.
    const shell::ForgotPasswordCommand sent = command();
    // The code screen names the number as people write it, whatever form was typed.
    const QString typedPhone = core::localPhoneForm(sent.phone);
    setIsLoading(true);
    return core::whenAlive(
        m_auth->phoneVerification(sent), this,
        [this, typedPhone, openCodeScreen](const net::Result<shell::PhoneVerificationModel> &result) {
            if (result.isOk()) {
                // Makes sure m_command holds a value before it is dereferenced.
                command();
                m_command->trackingCode = result.value().trackingCode;
                if (openCodeScreen)
                    shell::pgPushNamed(QStringLiteral("/OTP"),
                                   {{shell::RouteArgs::screenType, QStringLiteral("ForgotPassword")},
                                    {shell::RouteArgs::phone, typedPhone}});
            }
            setIsLoading(false);
            return result.isOk();
        });
}

QFuture<bool> ForgotPasswordController::forgotPassword(const QString &code)
{
    if (isLoading())
        return QtFuture::makeReadyFuture(false);
    command();
    m_command->code = code;
    const shell::ForgotPasswordCommand sent = *m_command;
    // Taken by value now, since the controller may be destroyed before the answer. Unlike in
    // returnArguments(), the key is present even when the map under it is empty.
    const QVariantMap returnTo{{shell::RouteArgs::returnTo, this->returnTo()}};
    setIsLoading(true);
    // Shared because a QPromise can only be moved, while settle is copied into several closures.
    auto promise = std::make_shared<QPromise<bool>>();
    QFuture<bool> done = promise->future();
    promise->start();
    // The answers come back on a context that outlives the request: this screen may be gone by
    // then, and the returned future finishes either way.
    QObject *context = core::lastingContext();
    QPointer<ForgotPasswordController> self(this);
    const auto settle = [promise](bool ok) {
        promise->addResult(ok);
        promise->finish();
    };
    m_auth->forgotPassword(sent).then(context, [context, self, sent, settle, returnTo](const net::Result<shell::LoginModel> &result) {
        // A controller destroyed meanwhile counts as a refusal: even a successful answer is not
        // stored, and the future gives false.
        if (!self || !result.isOk()) {
            if (self)
                self->setIsLoading(false);
            settle(false);
            return;
        }
        // The reader needs the new token as much as the request layer does.
        SignInCompletion::store(result.value(), sent.phone);
        // A QPointer, as the object may be destroyed while the profile loads; finish tests it
        // before use.
        QPointer<shell::AuthController> auth = shell::ServiceRegistry::instance()->find<shell::AuthController>();
        const auto finish = [self, settle, auth, returnTo] {
            SignInCompletion::welcome();
            if (auth)
                auth->checkToken();
            // Straight to the home screen, signed in; the splash is not run again.
            shell::Navigator *navigator = shell::Navigator::instance();
            if (!navigator->popUntilNamed(QStringLiteral("/Home")))
                navigator->pushNamedAndRemoveUntil(QStringLiteral("/Home"));
            // Then on to the screen the sign-in was asked from, opened afresh for the account.
            shell::Routing::returnAfterSignIn(returnTo);
            // Tested again here because the navigation above may have destroyed the controller.
            if (self)
                self->setIsLoading(false);
            settle(true);
        };
        if (!auth) {
            finish();
            return;
        }
        // The profile's outcome is ignored: the token is already stored, so a failed load still
        // ends in the welcome and the home screen.
        auth->getProfile().then(context, [finish](bool) { finish(); });
    });
    return done;
}

} // namespace pagora::auth
