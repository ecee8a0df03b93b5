/*
 * Builds the text that identifies a device. genaretMacId() asks a DeviceInfoSource for its
 * platform and facts, digestInput() picks and joins the facts that count on that platform,
 * sha1Hex() digests them, and platformWord() supplies the prefix. The functions keep no state, so
 * equal facts give an equal text.
 */
#include "shell/device/DeviceUtil.h"

#include "shell/device/SystemDeviceInfoSource.h"

#include <QCryptographicHash>
#include <QStringList>

namespace pagora::shell {

QString DeviceUtil::platformWord(DeviceInfoSource::Platform platform)
{
    switch (platform) {
    case DeviceInfoSource::Platform::windows: return QStringLiteral("Windows");
    case DeviceInfoSource::Platform::macos: return QStringLiteral("MacOS");
    case DeviceInfoSource::Platform::android: return QStringLiteral("ANDROID");
    case DeviceInfoSource::Platform::ios: return QStringLiteral("IOS");
    case DeviceInfoSource::Platform::other: return QStringLiteral("ANDROID");
    }
    return QStringLiteral("ANDROID");
}

// Follows the order of the key list, not of the map, since another order would give another
// digest. A missing key adds nothing.
static QString joined(const QVariantMap &data, const QStringList &keys)
{
    QString out;
    for (const QString &key : keys)
        out += data.value(key).toString();
    return out;
}

QString DeviceUtil::digestInput(DeviceInfoSource::Platform platform, const QVariantMap &data)
{
    switch (platform) {
    case DeviceInfoSource::Platform::windows:
        // With 8 cores, name "PC1", 16384 megabytes and id "x" the text is "8PC116384x"; a change
        // in any of the four changes the identity.
        return joined(data, {QStringLiteral("numberOfCores"), QStringLiteral("computerName"),
                             QStringLiteral("systemMemoryInMegabytes"), QStringLiteral("deviceId")});
    case DeviceInfoSource::Platform::macos:
        return joined(data, {QStringLiteral("systemGUID"), QStringLiteral("kernelVersion"),
                             QStringLiteral("model")});
    case DeviceInfoSource::Platform::android:
    case DeviceInfoSource::Platform::ios:
        return data.value(QStringLiteral("fingerprint")).toString();
    case DeviceInfoSource::Platform::other:
        return {};
    }
    return {};
}

QString DeviceUtil::sha1Hex(const QString &text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QVariantMap DeviceUtil::genaretMacId(const DeviceInfoSource &source)
{
    const DeviceInfoSource::Platform platform = source.platform();
    const QString word = platformWord(platform);
    // Returns before the digest step: SHA-1 of an empty text is still forty characters and would
    // otherwise follow the dash.
    if (platform == DeviceInfoSource::Platform::other)
        return {{QStringLiteral("macId"), word + QLatin1Char('-')}};
    // Fetched once, so the returned facts are the very ones that were digested.
    const QVariantMap data = source.deviceData();
    return {{QStringLiteral("macId"), word + QLatin1Char('-') + sha1Hex(digestInput(platform, data))},
            {QStringLiteral("deviceData"), data}};
}

QVariantMap DeviceUtil::genaretMacId()
{
    return genaretMacId(SystemDeviceInfoSource());
}

} // namespace pagora::shell
