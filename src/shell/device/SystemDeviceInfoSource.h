#pragma once

#include "shell/device/DeviceInfoSource.h"

namespace pagora::shell {

// The facts of the machine we run on, from Qt's system information (plus the physical memory size
// from the operating system). A Linux desktop reports the "other" platform and no data.
class SystemDeviceInfoSource : public DeviceInfoSource
{
public:
    Platform platform() const override;
    QVariantMap deviceData() const override;
};

} // namespace pagora::shell
