#pragma once

// Typing into a window the way a keyboard does, for the screen tests.

#include <QString>
#include <QTest>
#include <QWindow>

namespace pagora::test {

// Key by key; letters beyond ASCII (Persian) come as the text of a key, as an input method sends them.
inline void typeText(QWindow *window, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(window, char(c.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Press, window, Qt::Key_unknown, QString(c), {});
            QTest::sendKeyEvent(QTest::Release, window, Qt::Key_unknown, QString(c), {});
        }
    }
}

} // namespace pagora::test
