#pragma once

#include <QAnimationDriver>

namespace pagora::test {

// The clock of the window's animations (screens sliding in, sheets opening, lists moving) on a
// road: it moves only with the client's virtual time, so a screen's transition and the delays of
// the client's own timers keep the order they have in real time, and a road runs the same way on
// a loaded machine as on an idle one.
class RoadAnimationClock : public QAnimationDriver
{
    Q_OBJECT
public:
    explicit RoadAnimationClock(QObject *parent = nullptr) : QAnimationDriver(parent) {}

    qint64 elapsed() const override { return m_elapsedMs; }
    // Moves every running animation on by ms.
    void step(int ms)
    {
        m_elapsedMs += ms;
        advance();
    }

private:
    qint64 m_elapsedMs = 0;
};

} // namespace pagora::test
