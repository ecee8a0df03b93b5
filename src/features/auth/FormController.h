#pragma once

#include "net/CRUDOperationDS.h"
#include "shell/BaseController.h"

#include <QVariantMap>

namespace pagora::auth {

// What the sign-in, registration and reset forms share: the outcome of the last check, the
// messages under the fields and the password eye. A form is checked from the start (so its button
// stays disabled), but its messages show only once the user has changed something: an untouched
// form is not an error.
class FormController : public shell::BaseController
{
    Q_OBJECT
    Q_PROPERTY(bool showPassword READ showPassword WRITE setShowPassword NOTIFY showPasswordChanged)
    Q_PROPERTY(QVariantMap errors READ errors NOTIFY errorsChanged)

public:
    using BaseController::BaseController;

    bool showPassword() const { return m_showPassword; }
    void setShowPassword(bool show);
    Q_INVOKABLE void toggleShowPassword() { setShowPassword(!m_showPassword); }

    // The messages the screen shows: none until a field was changed.
    QVariantMap errors() const;
    // The outcome of the last check, shown or not.
    const net::CRUDOperationDS &validation() const { return m_validation; }

signals:
    void fieldsChanged();
    void showPasswordChanged();
    void errorsChanged();

protected:
    // The form's own rules over its fields.
    virtual net::CRUDOperationDS check() = 0;
    // After the user changed a field: check again and show the messages from now on.
    void fieldChanged();
    // After the fields were emptied: check again, show nothing.
    void formReset();

private:
    void revalidate();

    bool m_showPassword = false;
    bool m_edited = false;
    net::CRUDOperationDS m_validation;
};

} // namespace pagora::auth
