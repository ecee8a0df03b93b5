#pragma once

#include "shell/Controller.h"

namespace pagora::shell {

// Base of the controllers that make requests: a busy flag for the main button's spinner and the
// outcome of the last form validation.
class BaseController : public pagora::shell::Controller
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool isLoading READ isLoading WRITE setIsLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isFormValid READ isFormValid WRITE setIsFormValid NOTIFY isFormValidChanged)

public:
    explicit BaseController(QObject *parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    void setIsLoading(bool loading);
    bool isFormValid() const { return m_isFormValid; }
    void setIsFormValid(bool valid);

signals:
    void isLoadingChanged();
    void isFormValidChanged();

private:
    bool m_isLoading = false;
    bool m_isFormValid = false;
};

} // namespace pagora::shell
