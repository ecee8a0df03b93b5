/*
 * Reports the platform and the facts of the running machine, chosen at compile time by the Q_OS
 * macros. On Windows and macOS deviceData() gathers values from Qt and fills the gaps with small
 * system helpers, which answer zero or an empty text when a query fails. DeviceUtil looks facts up
 * by key, so the key names here must match the ones it joins.
 */
#include "shell/device/SystemDeviceInfoSource.h"

#include <QSysInfo>
#include <QThread>

#if defined(Q_OS_WIN)
#include <windows.h>
#elif defined(Q_OS_MACOS)
#include <sys/sysctl.h>
#include <sys/types.h>
#endif

namespace pagora::shell {

namespace {

#if defined(Q_OS_WIN)
qint64 physicalMemoryBytes()
{
    MEMORYSTATUSEX status;
    // Windows requires the structure size to be set before the call, which fails without it.
    status.dwLength = sizeof(status);
    return GlobalMemoryStatusEx(&status) ? qint64(status.ullTotalPhys) : 0;
}
#elif defined(Q_OS_MACOS)
// T must have the width the kernel uses for this name, as in quint64 for "hw.memsize". A name that
// cannot be read gives a zero value.
template <typename T>
T sysctlValue(const char *name)
{
    T value{};
    size_t size = sizeof(value);
    if (sysctlbyname(name, &value, &size, nullptr, 0) != 0)
        return T{};
    return value;
}

// Asks twice: first with no buffer to learn the size, then with a buffer of that size. Failure in
// either call gives an empty text.
QString sysctlText(const char *name)
{
    size_t size = 0;
    if (sysctlbyname(name, nullptr, &size, nullptr, 0) != 0 || size == 0)
        return {};
    QByteArray buffer(qsizetype(size), '\0');
    if (sysctlbyname(name, buffer.data(), &size, nullptr, 0) != 0)
        return {};
    // The reported size counts the closing zero byte; going through constData() ends the text
    // there instead of keeping the zero in the string.
    return QString::fromUtf8(buffer.constData());
}
#endif

} // namespace

DeviceInfoSource::Platform SystemDeviceInfoSource::platform() const
{
#if defined(Q_OS_WIN)
    return Platform::windows;
#elif defined(Q_OS_MACOS)
    return Platform::macos;
#else
    return Platform::other;
#endif
}

QVariantMap SystemDeviceInfoSource::deviceData() const
{
#if defined(Q_OS_WIN)
    // All but "model" go into the MacId digest. Memory is cut to whole megabytes, so 17179869184
    // bytes become 16384.
    return {
        {QStringLiteral("numberOfCores"), QThread::idealThreadCount()},
        {QStringLiteral("computerName"), QSysInfo::machineHostName()},
        {QStringLiteral("systemMemoryInMegabytes"), physicalMemoryBytes() / (1024 * 1024)},
        {QStringLiteral("deviceId"), QString::fromLatin1(QSysInfo::machineUniqueId())},
        {QStringLiteral("model"), QSysInfo::prettyProductName()},
    };
#elif defined(Q_OS_MACOS)
    // Only "systemGUID", "kernelVersion" and "model" go into the digest; the rest just travels
    // along as device data.
    return {
        {QStringLiteral("computerName"), QSysInfo::machineHostName()},
        {QStringLiteral("hostName"), QSysInfo::machineHostName()},
        {QStringLiteral("arch"), QSysInfo::currentCpuArchitecture()},
        {QStringLiteral("model"), sysctlText("hw.model")},
        {QStringLiteral("kernelVersion"), QSysInfo::kernelVersion()},
        {QStringLiteral("osRelease"), QSysInfo::productVersion()},
        {QStringLiteral("activeCPUs"), QThread::idealThreadCount()},
        {QStringLiteral("memorySize"), qint64(sysctlValue<quint64>("hw.memsize"))},
        {QStringLiteral("cpuFrequency"), qint64(sysctlValue<quint64>("hw.cpufrequency"))},
        {QStringLiteral("systemGUID"), QString::fromLatin1(QSysInfo::machineUniqueId())},
    };
#else
    return {};
#endif
}

} // namespace pagora::shell
