#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace pagora::test {

// Every QML warning or error printed while a test program runs fails it (and so does a press a
// test makes beyond its window's edge): a TypeError in a
// binding, a ReferenceError, "… of null", a binding loop, an unknown property, an asset of ours
// that does not load, a console.warn of our own QML. The running test function fails at the
// line that printed it; one printed after the last test function (while the test object and its
// windows are torn down) makes the program's exit code non-zero.
//
// The screen and road tests end with PAGORA_TEST_MAIN (support/QmlTestMain.h), which runs the
// test object under this rule; the build refuses a QML test that ends with QTEST_MAIN.
class QmlWarnings
{
public:
    // Whether the message is a QML problem (its kind, logging category, source or wording).
    static bool isQmlProblem(QtMsgType type, const QString &category, const QString &file, const QString &message);

    // Whether the message is QTest's warning that a mouse event lies outside its window: such a
    // press fails the test as well.
    static bool isPressOutsideTheWindow(QtMsgType type, const QString &message);

    // Runs the test object as QTest::qExec does, with the rule in force.
    static int exec(QObject *testObject, int argc, char **argv);
    // The exit code once the test object is gone: non-zero when a QML problem was printed after
    // the last test function.
    static int finish(int result);

    // The QML problems printed so far (for a test of the rule itself).
    static QStringList seen();
};

} // namespace pagora::test
