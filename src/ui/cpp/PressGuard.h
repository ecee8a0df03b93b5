#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace pagora::ui {

// Drops presses that follow the last accepted one too closely (double clicks on a
// request button). Time comes from shell::Timers, so tests drive it virtually. A new
// guard (a rebuilt button) remembers nothing.
class PressGuard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)

public:
    explicit PressGuard(QObject *parent = nullptr);

    int interval() const { return m_interval; }
    void setInterval(int ms);

    // True when the press may go through (and remembers it); false when it comes too soon.
    Q_INVOKABLE bool take();
    Q_INVOKABLE void reset();

signals:
    void intervalChanged();

private:
    int m_interval = 500;
    bool m_hasLast = false;
    qint64 m_lastMs = 0;
};

} // namespace pagora::ui
