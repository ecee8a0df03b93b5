#pragma once

#include <QVariantMap>

namespace pagora::shell {

// Where the device identity gets its facts. The system source reads the running machine; tests
// hand in fixed facts, so the identity of "two starts" can be compared.
class DeviceInfoSource
{
public:
    enum class Platform { windows, macos, android, ios, other };

    virtual ~DeviceInfoSource() = default;

    virtual Platform platform() const = 0;
    // Windows: "numberOfCores", "computerName", "systemMemoryInMegabytes", "deviceId", "model".
    // macOS: "computerName", "hostName", "arch", "model", "kernelVersion", "osRelease",
    // "activeCPUs", "memorySize", "cpuFrequency", "systemGUID".
    // Android/iOS: "fingerprint" (and whatever else the platform reports). Other: empty.
    virtual QVariantMap deviceData() const = 0;
};

} // namespace pagora::shell
