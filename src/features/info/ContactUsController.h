#pragma once

#include "features/info/EmailForm.h"
#include "shell/Controller.h"

#include <QtQml/qqmlregistration.h>

namespace pagora::info {

// The contact screen: telephone links to the numbers and the e-mail form.
class ContactUsController : public pagora::shell::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its route")
    Q_PROPERTY(pagora::info::EmailForm *emailForm READ emailForm CONSTANT)

public:
    explicit ContactUsController(QObject *parent = nullptr);

    EmailForm *emailForm() const { return m_form; }

    // Hands a "tel:" link to the number (its digits and a leading "+" only) to the desktop; when
    // no program took it the user is told, with the number.
    Q_INVOKABLE bool call(const QString &number);
    static QString notCalledText(const QString &number);
    static QUrl telLink(const QString &number);

private:
    EmailForm *m_form;
};

} // namespace pagora::info
