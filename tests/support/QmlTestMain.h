/*
 * Supplies a macro that expands to a complete main(): it creates the application, runs the test
 * object through QmlWarnings::exec() and lets QmlWarnings::finish() settle the exit code.
 */
#pragma once

// The main function of a test that loads QML: QTEST_MAIN's, with QML warnings failing the test
// (support/QmlWarnings.h).

#include "support/QmlWarnings.h"

#include <QGuiApplication>
#include <QTest>

// The inner block destroys the test object before finish() runs, so warnings printed during its
// teardown still count: a result of 0 then becomes 1. The application is declared outside the
// block because it must outlive the object's windows.
#define PAGORA_TEST_MAIN(TestObject)                                                         \
    int main(int argc, char *argv[])                                                         \
    {                                                                                        \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                   \
        QGuiApplication app(argc, argv);                                                     \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                             \
        int result = 0;                                                                      \
        {                                                                                    \
            TestObject tc;                                                                   \
            QTEST_SET_MAIN_SOURCE_PATH                                                       \
            result = ::pagora::test::QmlWarnings::exec(&tc, argc, argv);                     \
        }                                                                                    \
        return ::pagora::test::QmlWarnings::finish(result);                                  \
    }
