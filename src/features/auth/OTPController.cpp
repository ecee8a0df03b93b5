/*
 * Collects a six-digit code, hands it to the form controller behind the screen and runs the
 * countdown for a new one. onInit() takes the screen type and phone from the route arguments and
 * starts the timer; tick() counts down until canResend turns on. setCode() filters the text and
 * calls submit() when the code becomes complete. submit() and resendCode() both pick the form by
 * isRegister(), and the outcome of a sent code leaves through submitted().
 */
#include "features/auth/OTPController.h"

#include "core/WhenAlive.h"
#include "core/validation/OtpText.h"
#include "features/auth/ForgotPasswordController.h"
#include "features/auth/RegisterController.h"
#include "shell/Navigator.h"
#include "shell/ServiceRegistry.h"
#include "shell/Timers.h"
#include "shell/RouteArgs.h"

namespace pagora::auth {

OTPController::OTPController(QObject *parent)
    : BaseController(parent)
{
}

void OTPController::onInit()
{
    const QVariantMap arguments = shell::Navigator::instance()->currentArguments();
    m_screenType = arguments.value(shell::RouteArgs::screenType).toString();
    m_phone = arguments.value(shell::RouteArgs::phone).toString();
    m_code.clear();
    setSecondsLeft(kResendSeconds);
    setCanResend(false);
    startTimer();
}

void OTPController::onClose()
{
    stopTimer();
}

QString OTPController::phoneTail() const
{
    return core::OtpText::phoneTail(m_phone);
}

QString OTPController::phoneHead() const
{
    return core::OtpText::phoneHead(m_phone);
}

void OTPController::startTimer()
{
    // An earlier timer is cancelled first, so a restart cannot leave two timers counting down
    // together.
    stopTimer();
    m_timerId = shell::Timers::instance()->periodic(1000, this, [this] { tick(); });
}

void OTPController::stopTimer()
{
    if (m_timerId)
        shell::Timers::instance()->cancel(m_timerId);
    // Zero marks that no timer runs, so a second stop does nothing.
    m_timerId = 0;
}

void OTPController::tick()
{
    if (m_secondsLeft > 0)
        setSecondsLeft(m_secondsLeft - 1);
    // Tested after the decrement, so the tick that takes 1 to 0 also opens resending instead of
    // leaving it to the next second.
    if (m_secondsLeft == 0) {
        setCanResend(true);
        stopTimer();
    }
}

void OTPController::setSecondsLeft(int seconds)
{
    if (m_secondsLeft == seconds)
        return;
    m_secondsLeft = seconds;
    emit secondsLeftChanged();
}

void OTPController::setCanResend(bool can)
{
    if (m_canResend == can)
        return;
    m_canResend = can;
    emit canResendChanged();
}

void OTPController::setCode(const QString &text)
{
    const QString digits = core::OtpText::sanitiseCode(text, kCodeLength);
    // True only on the step to full length: "12345" to "123456" sends, while changing a full
    // "123456" to "123457" only stores the new digits.
    const bool completed = digits.size() == kCodeLength && m_code.size() != kCodeLength;
    if (digits != m_code) {
        m_code = digits;
        emit codeChanged();
    } else if (digits != text) {
        // The field showed the raw text; make it show the kept digits again.
        emit codeChanged();
    }
    if (completed)
        submit();
}

void OTPController::submit()
{
    if (m_code.size() != kCodeLength || isLoading())
        return;
    shell::ServiceRegistry *registry = shell::ServiceRegistry::instance();
    QFuture<bool> sent;
    if (isRegister()) {
        auto *form = registry->find<RegisterController>();
        if (!form)
            return;
        sent = form->registerWithCode(m_code);
    } else {
        auto *form = registry->find<ForgotPasswordController>();
        if (!form)
            return;
        sent = form->forgotPassword(m_code);
    }
    // Switched on before the callback is attached, so a form that answers at once with a finished
    // false future still ends with loading off.
    setIsLoading(true);
    m_lastResult.reset();
    ++m_submissions;
    // The code stays in the boxes whatever the answer; a refused one can be cleared and retyped.
    core::whenAlive(sent, this, [this](bool ok) {
        setIsLoading(false);
        m_lastResult = ok;
        emit submitted(ok);
    });
}

void OTPController::resendCode()
{
    if (!m_canResend)
        return;
    shell::ServiceRegistry *registry = shell::ServiceRegistry::instance();
    if (isRegister()) {
        if (auto *form = registry->find<RegisterController>())
            form->resendCode();
    } else if (auto *form = registry->find<ForgotPasswordController>()) {
        form->resendCode();
    }
    // The count starts over without waiting for the form's answer.
    setSecondsLeft(kResendSeconds);
    setCanResend(false);
    startTimer();
}

} // namespace pagora::auth
