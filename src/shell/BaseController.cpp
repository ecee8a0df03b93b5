/*
 * Holds the busy and form-valid flags for derived controllers; setting a flag to its current value
 * emits nothing, so bindings are not re-evaluated needlessly.
 */
#include "shell/BaseController.h"

namespace pagora::shell {

BaseController::BaseController(QObject *parent)
    : Controller(parent)
{
}

void BaseController::setIsLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

void BaseController::setIsFormValid(bool valid)
{
    if (m_isFormValid == valid)
        return;
    m_isFormValid = valid;
    emit isFormValidChanged();
}

} // namespace pagora::shell
