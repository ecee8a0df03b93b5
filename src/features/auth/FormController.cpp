/*
 * Keeps the shared fields of the auth forms and reruns the subclass's check() after each real
 * change. The outcome sets the form's validity at once, while the messages stay hidden behind
 * m_edited until the first change. Setters given the value already held do nothing. A subclass
 * calls formReset() once its own fields are emptied, as that runs check() over them.
 */
#include "features/auth/FormController.h"

#include "core/validation/PhoneNumber.h"
#include "features/auth/FormErrors.h"
#include "shell/Navigator.h"
#include "shell/RouteArgs.h"

namespace pagora::auth {

QRegularExpression FormController::phonePattern() const
{
    return core::phoneTextPattern();
}

void FormController::setPhone(const QString &phone)
{
    // The field refuses other characters as they are typed; a text with them that comes another
    // way is no number, and the form says so.
    if (m_phone == phone)
        return;
    m_phone = phone;
    fieldChanged();
}

void FormController::setPassword(const QString &password)
{
    if (m_password == password)
        return;
    m_password = password;
    fieldChanged();
}

void FormController::resetPhoneAndPassword()
{
    m_phone.clear();
    m_password.clear();
}

void FormController::takeReturnTo()
{
    m_returnTo = shell::Navigator::instance()->currentArguments().value(shell::RouteArgs::returnTo).toMap();
}

QVariantMap FormController::returnArguments() const
{
    // No key at all for an empty return, so the next route gets empty arguments.
    if (m_returnTo.isEmpty())
        return {};
    return {{shell::RouteArgs::returnTo, m_returnTo}};
}

void FormController::setShowPassword(bool show)
{
    if (m_showPassword == show)
        return;
    m_showPassword = show;
    emit showPasswordChanged();
}

QVariantMap FormController::errors() const
{
    return m_edited ? FormErrors::toVariantMap(m_validation) : QVariantMap();
}

void FormController::fieldChanged()
{
    // An untouched form may already have failed with the same messages; revalidate() then emits
    // nothing, yet errors() goes from empty to filled, so the signal is sent here.
    const bool shownBefore = m_edited;
    m_edited = true;
    revalidate();
    if (!shownBefore)
        emit errorsChanged(); // the messages show from now on
    emit fieldsChanged();
}

void FormController::formReset()
{
    const bool shownBefore = m_edited;
    m_edited = false;
    revalidate();
    if (shownBefore)
        emit errorsChanged();
    emit fieldsChanged();
}

void FormController::revalidate()
{
    net::CRUDOperationDS result = check();
    if (!(result == m_validation)) {
        m_validation = result;
        emit errorsChanged();
    }
    setIsFormValid(m_validation.flag());
}

} // namespace pagora::auth
