// QML warnings, and presses beyond a window's edge, fail the test that makes them: the test program
// is run again with the on-purpose variable set, as a program of test functions that make one, and
// must fail; and which messages count.

#include "support/QmlWarnings.h"

#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <QWindow>

#include <memory>

using namespace pagora;

namespace {

// Set in the child run only: it runs QmlWarningsOnPurpose instead of TestQmlWarnings.
const char *const kOnPurpose = "PAGORA_QML_WARNING_ON_PURPOSE";

} // namespace

// The child run's test functions: each prints a QML warning or presses outside its window on
// purpose, and so must fail.
class QmlWarningsOnPurpose : public QObject
{
    Q_OBJECT

    // Kept to the end of the program, so its QML goes with the test object.
    std::unique_ptr<QQmlEngine> lateEngine;
    std::unique_ptr<QObject> lateObject;

private slots:
    void printsATypeError()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQml\nQtObject { property QtObject other: null\n property int n: other.count }\n",
                          QUrl(QStringLiteral("qrc:/on_purpose/Broken.qml")));
        std::unique_ptr<QObject> made(component.create());
        QVERIFY(made);
    }

    // A button reaching past the window's bottom edge, pressed below that edge: the press still
    // reaches it, though no user could make it.
    void pressesBelowTheWindow()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nWindow { width: 200; height: 100; visible: true\n"
                          " property int presses: 0\n"
                          " MouseArea { y: 80; width: 200; height: 60; onPressed: presses++ } }\n",
                          QUrl(QStringLiteral("qrc:/on_purpose/Edge.qml")));
        std::unique_ptr<QObject> made(component.create());
        auto *window = qobject_cast<QWindow *>(made.get());
        QVERIFY(window && QTest::qWaitForWindowExposed(window));
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(100, 120));
        QCOMPARE(made->property("presses").toInt(), 1);
    }

    void keepsQmlThatWarnsWhenItGoes()
    {
        lateEngine = std::make_unique<QQmlEngine>();
        QQmlComponent component(lateEngine.get());
        component.setData("import QtQml\nQtObject { property QtObject other: null\n"
                          " Component.onDestruction: console.log(other.name) }\n",
                          QUrl(QStringLiteral("qrc:/on_purpose/Late.qml")));
        lateObject.reset(component.create());
        QVERIFY(lateObject);
    }
};

class TestQmlWarnings : public QObject
{
    Q_OBJECT

    struct Run
    {
        int exitCode = -1;
        QString output;
    };
    static Run runChild(const QString &function)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kOnPurpose), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {function});
        if (!child.waitForFinished(60000))
            return {};
        return {child.exitCode(), QString::fromUtf8(child.readAll())};
    }

private slots:
    void classifiesMessages_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("problem");
        QTest::newRow("type error in a binding") << int(QtWarningMsg) << "default" << "qrc:/qt/qml/Pagora/Features/LibraryScreen.qml"
                                                 << "qrc:/qt/qml/Pagora/Features/LibraryScreen.qml:40: TypeError: Cannot read property 'count' of null" << true;
        QTest::newRow("of null without a place") << int(QtWarningMsg) << "default" << "" << "TypeError: Cannot read property 'x' of null" << true;
        QTest::newRow("reference error") << int(QtWarningMsg) << "default" << "" << "qrc:/a/B.qml:3: ReferenceError: foo is not defined" << true;
        QTest::newRow("binding loop") << int(QtWarningMsg) << "default" << "" << "QML Item: Binding loop detected for property \"width\"" << true;
        QTest::newRow("unknown property") << int(QtWarningMsg) << "default" << "" << "qrc:/a/B.qml:7:5: Cannot assign to non-existent property \"colour\"" << true;
        QTest::newRow("own asset missing") << int(QtWarningMsg) << "default" << "" << "QML Image: Cannot open: qrc:/assets/icons/none.svg" << true;
        QTest::newRow("a cover that did not load") << int(QtWarningMsg) << "default" << "qrc:/qt/qml/Pagora/Ui/CachImage.qml"
                                                   << "qrc:/qt/qml/Pagora/Ui/CachImage.qml:21:5: QML QQuickImage*: Error opening /data/covers/none.jpg: No such file or directory" << false;
        QTest::newRow("a service picture that did not decode") << int(QtWarningMsg) << "default" << ""
                                                   << "qrc:/a/Host.qml:14:1: QML QQuickText: Error decoding: http://127.0.0.1:1/p: Unsupported image format" << false;
        QTest::newRow("own icon that did not load") << int(QtWarningMsg) << "default" << "qrc:/qt/qml/Pagora/Ui/Icon.qml"
                                                   << "qrc:/qt/qml/Pagora/Ui/Icon.qml:3:5: QML QQuickImage: Cannot open: qrc:/assets/icons/gone.svg" << true;
        QTest::newRow("console.warn") << int(QtWarningMsg) << "js" << "" << "no toast view" << true;
        QTest::newRow("qml category") << int(QtCriticalMsg) << "qml" << "" << "something" << true;
        QTest::newRow("debug line of QML") << int(QtDebugMsg) << "qml" << "qrc:/a/B.qml" << "TypeError: shown at debug level" << false;
        QTest::newRow("a store warning") << int(QtWarningMsg) << "pagora.store" << "" << "the collection could not be opened" << false;
        QTest::newRow("a network warning") << int(QtWarningMsg) << "pagora.net" << "" << "request failed: connection refused" << false;
    }
    void tellsAPressOutsideTheWindow_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("outside");
        QTest::newRow("below the bottom edge") << int(QtWarningMsg) << "Mouse event at 325, 875 occurs outside target window (650x860)." << true;
        QTest::newRow("past the left edge") << int(QtWarningMsg) << "Mouse event at -4, 10 occurs outside target window (650x860)." << true;
        QTest::newRow("the same words, quoted") << int(QtWarningMsg) << "a log: Mouse event at 1, 1 occurs outside target window" << false;
        QTest::newRow("at debug level") << int(QtDebugMsg) << "Mouse event at 325, 875 occurs outside target window (650x860)." << false;
    }
    void tellsAPressOutsideTheWindow()
    {
        QFETCH(int, type);
        QFETCH(QString, message);
        QFETCH(bool, outside);
        QCOMPARE(test::QmlWarnings::isPressOutsideTheWindow(QtMsgType(type), message), outside);
    }

    void classifiesMessages()
    {
        QFETCH(int, type);
        QFETCH(QString, category);
        QFETCH(QString, file);
        QFETCH(QString, message);
        QFETCH(bool, problem);
        QCOMPARE(test::QmlWarnings::isQmlProblem(QtMsgType(type), category, file, message), problem);
    }

    // A test function that prints a TypeError fails, at once and with the line shown.
    void aWarningInATestFailsIt()
    {
        const Run run = runChild(QStringLiteral("printsATypeError"));
        QVERIFY2(run.exitCode > 0, qPrintable(run.output));
        QVERIFY2(run.output.contains(QLatin1String("FAIL!  : QmlWarningsOnPurpose::printsATypeError() QML warning:")), qPrintable(run.output));
        QVERIFY2(run.output.contains(QLatin1String("of null")), qPrintable(run.output));
    }

    // A press beyond the window's edge fails its test function, though the item under it took it.
    void aPressOutsideTheWindowFailsTheTest()
    {
        const Run run = runChild(QStringLiteral("pressesBelowTheWindow"));
        QVERIFY2(run.exitCode > 0, qPrintable(run.output));
        QVERIFY2(run.output.contains(QLatin1String("FAIL!  : QmlWarningsOnPurpose::pressesBelowTheWindow() a press no user can make:")),
                 qPrintable(run.output));
    }

    // One printed while the test object and its QML are torn down, after the last test function.
    void aWarningAtTearDownFailsTheProgram()
    {
        const Run run = runChild(QStringLiteral("keepsQmlThatWarnsWhenItGoes"));
        QVERIFY2(run.exitCode > 0, qPrintable(run.output));
        QVERIFY2(run.output.contains(QLatin1String("QML warnings were printed outside the test functions")), qPrintable(run.output));
        QVERIFY2(run.output.contains(QLatin1String("of null")), qPrintable(run.output));
    }
};

// PAGORA_TEST_MAIN's, with the test object chosen by the run: the child run's prints on purpose.
int main(int argc, char *argv[])
{
    QTest::Internal::callInitMain<TestQmlWarnings>();
    QGuiApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    int result = 0;
    if (qEnvironmentVariableIsSet(kOnPurpose)) {
        QmlWarningsOnPurpose tc;
        result = test::QmlWarnings::exec(&tc, argc, argv);
    } else {
        TestQmlWarnings tc;
        QTEST_SET_MAIN_SOURCE_PATH
        result = test::QmlWarnings::exec(&tc, argc, argv);
    }
    return test::QmlWarnings::finish(result);
}
#include "tst_qml_warnings.moc"
