#pragma once

#include "shell/BaseController.h"

namespace pagora::shell {

// The connectivity flag read by the splash screen and the basket.
class ConnectionController : public pagora::shell::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("registered by AccountController")
    Q_PROPERTY(bool isConnected READ isConnected WRITE setIsConnected NOTIFY isConnectedChanged)

public:
    explicit ConnectionController(QObject *parent = nullptr);

    bool isConnected() const { return m_isConnected; }
    void setIsConnected(bool connected);
    Q_INVOKABLE void connectivity() { setIsConnected(true); }

signals:
    void isConnectedChanged();

private:
    bool m_isConnected = true;
};

} // namespace pagora::shell
