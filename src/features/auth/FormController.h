#pragma once

#include "net/CRUDOperationDS.h"
#include "shell/BaseController.h"

#include <QRegularExpression>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace pagora::auth {

// What the sign-in, registration and reset forms share: the phone and password fields, the
// outcome of the last check, the messages under the fields and the password eye. A form is checked from the start (so its button
// stays disabled), but its messages show only once the user has changed something: an untouched
// form is not an error.
// Base classes are spelled with their namespace: the QML type description is made from that
// text, and only a full name links the screens to the base's properties (isLoading, ...).
class FormController : public pagora::shell::BaseController
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY fieldsChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY fieldsChanged)
    Q_PROPERTY(bool showPassword READ showPassword WRITE setShowPassword NOTIFY showPasswordChanged)
    Q_PROPERTY(QVariantMap errors READ errors NOTIFY errorsChanged)
    // The message under each field, "" for none (typed, so the screens bind without map lookups).
    Q_PROPERTY(QString phoneError READ phoneError NOTIFY errorsChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY errorsChanged)
    Q_PROPERTY(QString fullNameError READ fullNameError NOTIFY errorsChanged)
    // What the phone field takes as it is typed: digits (Latin, Persian or Arabic-Indic), blanks
    // and a leading "+".
    Q_PROPERTY(QRegularExpression phonePattern READ phonePattern CONSTANT)

public:
    using BaseController::BaseController;

    // The phone as typed (normalised only when the command is made) and the password.
    QString phone() const { return m_phone; }
    void setPhone(const QString &phone);
    QString password() const { return m_password; }
    QRegularExpression phonePattern() const;
    void setPassword(const QString &password);

    bool showPassword() const { return m_showPassword; }
    void setShowPassword(bool show);
    Q_INVOKABLE void toggleShowPassword() { setShowPassword(!m_showPassword); }

    // The messages the screen shows: none until a field was changed.
    QVariantMap errors() const;
    QString phoneError() const { return errorOf(QStringLiteral("phone")); }
    QString passwordError() const { return errorOf(QStringLiteral("password")); }
    QString fullNameError() const { return errorOf(QStringLiteral("fullName")); }
    QString errorOf(const QString &field) const { return errors().value(field).toString(); }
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
    // Empties the phone and password; the form then empties its own fields and runs formReset().
    void resetPhoneAndPassword();
    // A sign-in asked for on another screen (a guest's bookmark or purchase) comes back to it,
    // whichever of the sign-in screens it ends on: each takes the return from its route's
    // arguments (RouteArgs::returnTo) and hands it on to the next.
    void takeReturnTo();
    const QVariantMap &returnTo() const { return m_returnTo; }
    QVariantMap returnArguments() const;

private:
    void revalidate();

    QString m_phone;
    QString m_password;
    bool m_showPassword = false;
    bool m_edited = false;
    QVariantMap m_returnTo;
    net::CRUDOperationDS m_validation;
};

} // namespace pagora::auth
