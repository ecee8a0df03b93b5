#pragma once

#include "shell/device/DeviceInfoSource.h"

#include <QString>
#include <QVariantMap>

namespace pagora::shell {

// The device identity sent as "MacId": the platform word, "-", and the SHA-1 (40 lower-case hex
// characters) of the platform's identifying facts joined without separator.
class DeviceUtil
{
public:
    // {"macId": text, "deviceData": the facts the digest was made from}. On a platform without
    // identifying facts (a Linux desktop) the text is "ANDROID-" and there is no "deviceData".
    static QVariantMap genaretMacId(const DeviceInfoSource &source);
    // The same for the machine we run on.
    static QVariantMap genaretMacId();

    static QString platformWord(DeviceInfoSource::Platform platform);
    // The text the digest is computed over; empty when the platform has none.
    static QString digestInput(DeviceInfoSource::Platform platform, const QVariantMap &data);
    static QString sha1Hex(const QString &text);
};

} // namespace pagora::shell
