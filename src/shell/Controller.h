#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace pagora::shell {

// Base of every controller kept in the ServiceRegistry. The registry runs onInit() right after it
// takes the instance, onReady() once the event loop has had a turn (the first screen is up), and
// onClose() when the instance is removed.
class Controller : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit Controller(QObject *parent = nullptr);

    virtual void onInit();
    virtual void onReady();
    virtual void onClose();

    bool isClosed() const { return m_closed; }

    // Life-cycle drivers used by the registry; each hook runs at most once.
    void runInit();
    void runReady();
    void runClose();

private:
    bool m_initialised = false;
    bool m_ready = false;
    bool m_closed = false;
};

} // namespace pagora::shell
