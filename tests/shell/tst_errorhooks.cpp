// The crash, analytics and notification layer: the error hooks append to the crash log, events go
// to the local event log except on Windows and macOS, push messages become local notifications
// only where the platform has notification channels.

#include "shell/AnalyticsService.h"
#include "shell/CrashReporter.h"
#include "shell/InitService.h"
#include "shell/LocalNotifications.h"
#include "shell/Platform.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTest>

using namespace pagora;
using shell::Platform;

namespace {

// Reads a log that holds one JSON object per line. A file that can't be opened gives an empty
// list, so "nothing was recorded" and "no log was made" look the same to the tests. A line that
// doesn't parse still adds an empty object, so stray output shows up in the size checks.
QList<QJsonObject> lines(const QString &path)
{
    QList<QJsonObject> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    // A log that ends in a newline leaves an empty last piece after the split. Without the check
    // below it would count as one more entry.
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.isEmpty())
            out << QJsonDocument::fromJson(line).object();
    }
    return out;
}

// Takes the place of the platform's notifications and keeps what it is given. hasChannel answers
// from the ids created so far, so the code under test sees its own earlier channels, which the
// repeated send in pushMessages depends on.
class RecordingNotifications : public shell::LocalNotifications
{
public:
    bool hasChannel(const QString &id) const override { return channels.contains(id); }
    void createChannel(const Channel &channel) override { channels << channel.id; lastChannel = channel; }
    void show(int id, const QString &title, const QString &body, const QString &channelId, const QString &icon,
              const QString &payload) override
    {
        // pushMessages reads this list by position: 0 id, 1 title, 2 body, 3 channel id, 4 icon, 5
        // payload. A change of order here must be made there too.
        shown << QStringList{QString::number(id), title, body, channelId, icon, payload};
    }
    QStringList channels;
    Channel lastChannel;
    QList<QStringList> shown;
};

} // namespace

class TestErrorHooks : public QObject
{
    Q_OBJECT

private:
    // One folder serves the whole run and is deleted with the test object. Its log files therefore
    // carry over from test to test unless init removes them.
    QTemporaryDir dir;

private slots:
    // Both services are process-wide instances that outlive a single test. The old logs are
    // removed so that the entry counts below cover one test only.
    void init()
    {
        QFile::remove(dir.filePath(QStringLiteral("crash.log")));
        QFile::remove(dir.filePath(QStringLiteral("events.log")));
        shell::CrashReporter::instance()->setFolder(dir.path());
        shell::AnalyticsService::instance()->setFolder(dir.path());
    }
    // QtTest also runs this after a failed test, so a pretended platform can't leak into the next
    // one. The notifications object of pushMessages is a local that is already destroyed by now,
    // so the pointer to it has to be dropped.
    void cleanup()
    {
        Platform::reset();
        shell::LocalNotifications::setInstance(nullptr);
    }

    // Sends two errors by different routes, a script error inside the engine and a qCritical call,
    // and expects one entry for each in that order. A script error that reached the log twice
    // would make the count 3.
    void toolkitErrorsGoToTheCrashLog()
    {
        shell::CrashReporter::instance()->installHooks();
        QQmlEngine engine;
        // The engine has to be watched before create(), because the failing handler runs inside
        // that call.
        shell::CrashReporter::instance()->watchEngine(&engine);
        QQmlComponent component(&engine);
        // The source compiles, since an unknown function is found out only when the handler runs.
        // The error is thus a runtime warning of the engine and the item itself is still created.
        component.setData("import QtQuick\nItem { Component.onCompleted: undefinedFunction() }", QUrl(QStringLiteral("qrc:/Broken.qml")));
        QScopedPointer<QObject> item(component.create());
        qCritical("a critical message from somewhere");
        // Entries may still be on their way to the disk. Reading the file before the future has
        // finished could find fewer than two.
        shell::CrashReporter::instance()->flush().waitForFinished();
        const QList<QJsonObject> entries = lines(dir.filePath(QStringLiteral("crash.log")));
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.at(0).value(QLatin1String("kind")).toString(), QStringLiteral("toolkit"));
        QVERIFY(entries.at(0).value(QLatin1String("error")).toString().contains(QLatin1String("undefinedFunction")));
        QVERIFY(entries.at(1).value(QLatin1String("error")).toString().contains(QLatin1String("a critical message")));
        QVERIFY(!entries.at(0).value(QLatin1String("time")).toString().isEmpty());
    }

    // The stack has two lines on purpose: JSON escapes the newline, so it must stay inside one log
    // line. If it were written raw, lines() would see broken pieces and the count would not be 1.
    void uncaughtErrorsAreWrittenAtOnce()
    {
        shell::CrashReporter::instance()->recordUncaught(QStringLiteral("boom"), QStringLiteral("frame 1\nframe 2"));
        // No waiting: the process may be about to end.
        const QList<QJsonObject> entries = lines(dir.filePath(QStringLiteral("crash.log")));
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.at(0).value(QLatin1String("kind")).toString(), QStringLiteral("uncaught"));
        QCOMPARE(entries.at(0).value(QLatin1String("stack")).toString(), QStringLiteral("frame 1\nframe 2"));
    }

    void events_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("linux") << int(Platform::Kind::Linux) << true;
        QTest::newRow("android") << int(Platform::Kind::Android) << true;
        QTest::newRow("windows") << int(Platform::Kind::Windows) << false;
        QTest::newRow("macos") << int(Platform::Kind::MacOS) << false;
    }

    // Checks that the return value of logScreens and the file tell the same story: two accepted
    // events give two lines, two declined ones give none.
    void events()
    {
        QFETCH(int, platform);
        QFETCH(bool, recorded);
        // The platform must be set before the first logScreens call, whose result depends on it.
        Platform::pretend(Platform::Kind(platform));
        auto *analytics = shell::AnalyticsService::instance();
        QCOMPARE(analytics->logScreens(QStringLiteral("reader_screen")), recorded);
        QCOMPARE(analytics->logScreens(QStringLiteral("reader_screen_out"),
                                       {{QStringLiteral("time"), QStringLiteral("0:05:03.120000")},
                                        {QStringLiteral("bookToken"), QStringLiteral("b1")}}),
                 recorded);
        // The wait matters for the declined rows as well: an event written late by mistake would
        // otherwise be missed.
        analytics->flush().waitForFinished();
        const QList<QJsonObject> entries = lines(dir.filePath(QStringLiteral("events.log")));
        QCOMPARE(entries.size(), recorded ? 2 : 0);
        if (recorded) {
            QCOMPARE(entries.at(0).value(QLatin1String("name")).toString(), QStringLiteral("reader_screen"));
            const QJsonObject parameters = entries.at(1).value(QLatin1String("parameters")).toObject();
            QCOMPARE(parameters.value(QLatin1String("time")).toString(), QStringLiteral("0:05:03.120000"));
            QCOMPARE(parameters.value(QLatin1String("bookToken")).toString(), QStringLiteral("b1"));
        }
    }

    // The counts show two separate conditions. On Android a message without an Android part still
    // gets its channel but is not shown (1 and 0), while Linux and iOS get neither, even with that
    // part.
    void pushMessages_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<bool>("android");   // the notification carries Android details
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("shown");
        QTest::newRow("android") << int(Platform::Kind::Android) << true << 1 << 1;
        QTest::newRow("android, no android part") << int(Platform::Kind::Android) << false << 1 << 0;
        QTest::newRow("linux") << int(Platform::Kind::Linux) << true << 0 << 0;
        QTest::newRow("ios") << int(Platform::Kind::IOS) << true << 0 << 0;
    }

    void pushMessages()
    {
        QFETCH(int, platform);
        QFETCH(bool, android);
        QFETCH(int, channels);
        QFETCH(int, shown);
        Platform::pretend(Platform::Kind(platform));
        RecordingNotifications notifications;
        // The pointer refers to a local object, so it is valid only until this function returns;
        // cleanup resets it.
        shell::LocalNotifications::setInstance(&notifications);
        shell::PushMessage message;
        message.notification = shell::PushMessage::Notification{QStringLiteral("کتاب تازه"), QStringLiteral("فصل دوم رسید"), android};
        message.data = {{QStringLiteral("book"), QStringLiteral("b1")}};
        // The second argument comes back as decimal text in both the id and the name of the
        // channel. It is far above the 32-bit range, so it has to stay a 64-bit value all the way.
        shell::InitService::sendPushNotification(message, 1700000000123456);
        QCOMPARE(notifications.channels.size(), channels);
        QCOMPARE(notifications.shown.size(), shown);
        if (channels) {
            QCOMPARE(notifications.lastChannel.id, QStringLiteral("1700000000123456"));
            QCOMPARE(notifications.lastChannel.name, QStringLiteral("1700000000123456"));
            QVERIFY(notifications.lastChannel.highImportance && notifications.lastChannel.sound
                    && notifications.lastChannel.vibration && notifications.lastChannel.badge
                    && !notifications.lastChannel.lights);
        }
        if (shown) {
            const QStringList n = notifications.shown.first();
            QCOMPARE(n.at(1), QStringLiteral("کتاب تازه"));
            QCOMPARE(n.at(2), QStringLiteral("فصل دوم رسید"));
            QCOMPARE(n.at(3), QStringLiteral("1700000000123456"));
            QCOMPARE(n.at(4), QStringLiteral("launch_background"));
            // The message's data map travels as JSON text in the payload, so it is parsed here
            // instead of being compared as a string.
            QCOMPARE(QJsonDocument::fromJson(n.at(5).toUtf8()).object().value(QLatin1String("book")).toString(),
                     QStringLiteral("b1"));
            // The same channel is not made twice.
            shell::InitService::sendPushNotification(message, 1700000000123456);
            QCOMPARE(notifications.channels.size(), 1);
        }
    }
};

// The QML test creates a Qt Quick Item, so this program takes the main function that sets up more
// than a bare core application.
QTEST_MAIN(TestErrorHooks)
#include "tst_errorhooks.moc"
