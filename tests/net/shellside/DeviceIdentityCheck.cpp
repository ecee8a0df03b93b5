/*
 * Checks how a device identity is derived from facts about the machine, and how the device command
 * and record are written to and read from JSON. The identity tests give genaretMacId() a fixed
 * source, so the expected value can be worked out by hand: a platform prefix, a dash, and the
 * SHA-1 of chosen fields joined without separators. The tests share only constant data, so their
 * order does not matter.
 */
#include "shell/device/DeviceModel.h"
#include "shell/device/DeviceModelCommand.h"
#include "shell/device/DeviceUtil.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

using namespace pagora::shell;

namespace {

// Platform and data are set independently, which lets a test pair one platform with another's
// data.
class FixedSource : public DeviceInfoSource
{
public:
    FixedSource(Platform platform, QVariantMap data) : m_platform(platform), m_data(std::move(data)) {}
    Platform platform() const override { return m_platform; }
    QVariantMap deviceData() const override { return m_data; }

private:
    Platform m_platform;
    QVariantMap m_data;
};

// Gives 40 lower-case hex digits. The caller chooses the encoding, and the digest depends on it
// for text outside ASCII.
QString sha1(const QByteArray &utf8)
{
    return QString::fromLatin1(QCryptographicHash::hash(utf8, QCryptographicHash::Sha1).toHex());
}

// The computer name holds non-ASCII letters, so a digest over anything but UTF-8 would differ. The
// model is not part of the expected digest.
const QVariantMap kWindows{{"numberOfCores", 8},
                           {"computerName", "DESK-رایانه"},
                           {"systemMemoryInMegabytes", 16384},
                           {"deviceId", "{4C4C4544-0031}"},
                           {"model", "Windows 10 Pro"}};
// Only systemGUID, kernelVersion and model enter the expected digest, in that order: "A1B2-C3",
// "23.1.0" and "MacBookPro18,3" run together. The other fields are there to show that they are
// left out.
const QVariantMap kMac{{"computerName", "mac"}, {"hostName", "mac.local"}, {"arch", "arm64"},
                       {"model", "MacBookPro18,3"}, {"kernelVersion", "23.1.0"}, {"osRelease", "14.1"},
                       {"activeCPUs", 10}, {"memorySize", 17179869184LL}, {"cpuFrequency", 0},
                       {"systemGUID", "A1B2-C3"}};

} // namespace

class DeviceIdentityCheck : public QObject
{
    Q_OBJECT

private slots:
    void identityPerPlatform_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<QVariantMap>("data");
        QTest::addColumn<QString>("expected");
        // The digest input is cores, name, memory and device id, with the numbers as plain decimal
        // text: 8 and 16384.
        QTest::newRow("windows") << int(DeviceInfoSource::Platform::windows) << kWindows
                                 << "Windows-" + sha1(QStringLiteral("8DESK-رایانه16384{4C4C4544-0031}").toUtf8());
        QTest::newRow("macos") << int(DeviceInfoSource::Platform::macos) << kMac
                               << "MacOS-" + sha1("A1B2-C323.1.0MacBookPro18,3");
        QTest::newRow("android") << int(DeviceInfoSource::Platform::android)
                                 << QVariantMap{{"fingerprint", "google/x/y:14"}}
                                 << "ANDROID-" + sha1("google/x/y:14");
        // The fingerprint is a number here, and must be hashed as its text "42".
        QTest::newRow("ios") << int(DeviceInfoSource::Platform::ios) << QVariantMap{{"fingerprint", 42}}
                             << "IOS-" + sha1("42");
    }

    void identityPerPlatform()
    {
        QFETCH(int, platform);
        QFETCH(QVariantMap, data);
        QFETCH(QString, expected);
        const FixedSource source(DeviceInfoSource::Platform(platform), data);
        const QVariantMap identity = DeviceUtil::genaretMacId(source);
        QCOMPARE(identity.value("macId").toString(), expected);
        QCOMPARE(identity.value("deviceData").toMap(), data);
        // Demands a full digest after the dash, so a bare prefix, which
        // linuxHasNoDigestAndNoData() expects, would not pass.
        static const QRegularExpression shape(QStringLiteral("^[A-Za-z]+-[0-9a-f]{40}$"));
        QVERIFY(shape.match(identity.value("macId").toString()).hasMatch());
    }

    void sameMachineSameIdentityAcrossStarts()
    {
        // Two starts: two independent readings of the same machine.
        const QVariantMap first = DeviceUtil::genaretMacId(FixedSource(DeviceInfoSource::Platform::windows, kWindows));
        const QVariantMap second = DeviceUtil::genaretMacId(FixedSource(DeviceInfoSource::Platform::windows, kWindows));
        QCOMPARE(first.value("macId"), second.value("macId"));
        // Only the device id changes, so that field alone must be enough to alter the identity.
        QVariantMap otherMachine = kWindows;
        otherMachine.insert("deviceId", "{other}");
        QVERIFY(DeviceUtil::genaretMacId(FixedSource(DeviceInfoSource::Platform::windows, otherMachine)).value("macId")
                != first.value("macId"));
    }

    // The source carries complete Windows data, yet the result is the bare prefix: the platform
    // decides, not the data at hand.
    void linuxHasNoDigestAndNoData()
    {
        const QVariantMap identity = DeviceUtil::genaretMacId(FixedSource(DeviceInfoSource::Platform::other, kWindows));
        QCOMPARE(identity.value("macId").toString(), QStringLiteral("ANDROID-"));
        QVERIFY(!identity.contains("deviceData"));
#if defined(Q_OS_LINUX)
        // Without an argument the function uses its own source, so this result is expected only in
        // a Linux build.
        QCOMPARE(DeviceUtil::genaretMacId().value("macId").toString(), QStringLiteral("ANDROID-"));
#endif
    }

    void commandAndRecordJson()
    {
        DeviceModelCommand command{"Windows-ab", "desktop", "desktop", "100", "Windows 10 Pro"};
        // QJsonObject keeps its keys sorted, so the exact bytes can be compared whatever order
        // toJson() inserts them in.
        QCOMPARE(QJsonDocument(command.toJson()).toJson(QJsonDocument::Compact),
                 QByteArray(R"({"app_version":"100","mac_id":"Windows-ab","model":"Windows 10 Pro","screen":"desktop","type":"desktop"})"));

        const QByteArray answer = R"({"id":7,"mac_id":"Windows-ab","type":"desktop","screen":"desktop",
            "app_version":"100","model":"m","os_version":"","created_at":"2026-01-01","updated_at":"2026-01-02",
            "client_id":1,"client":{"id":1,"platform":"desktop","version":"100","created_at":"a","updated_at":"b"}})";
        const auto model = DeviceModel::fromJson(QJsonDocument::fromJson(answer).object());
        QVERIFY(model);
        QCOMPARE(model->macId, QStringLiteral("Windows-ab"));
        QCOMPARE(model->id, std::optional<qint64>(7));
        QCOMPARE(model->client->platform, QStringLiteral("desktop"));
        const auto again = DeviceModel::fromJson(model->toJson());
        QVERIFY(again);
        QCOMPARE(*again, *model);
    }

    // The last three rows have a valid mac_id, so the refusal must come from the other field. In
    // the last one 1.5 is a JSON number but not a whole one.
    void recordRejectsWrongTypes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("mac_id number") << QByteArray(R"({"mac_id":5})");
        QTest::newRow("id text") << QByteArray(R"({"mac_id":"a","id":"7"})");
        QTest::newRow("client list") << QByteArray(R"({"mac_id":"a","client":[]})");
        QTest::newRow("client id fraction") << QByteArray(R"({"mac_id":"a","client":{"id":1.5}})");
    }

    void recordRejectsWrongTypes()
    {
        QFETCH(QByteArray, json);
        QString error;
        QVERIFY(!DeviceModel::fromJson(QJsonDocument::fromJson(json).object(), &error));
        QVERIFY(!error.isEmpty());
    }
};

// A core application is enough, as no window is shown. The .moc include that follows is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(DeviceIdentityCheck)
#include "DeviceIdentityCheck.moc"
