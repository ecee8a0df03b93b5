#pragma once

#include <QString>

#include <optional>

namespace pagora::records {

// Reading annotation colour texts into 32-bit ARGB values.
class ColorHelper
{
public:
    // A text of 6 or 7 characters gets "ff" in front (full opacity); the first "#" is dropped;
    // the rest is hexadecimal ARGB. "ffcc00" → 0xffffcc00, "#4ea1e4" → 0xff4ea1e4,
    // "#80ffcc00" → 0x80ffcc00. Not hexadecimal, empty, or more than 8 digits → nullopt.
    static std::optional<quint32> fromHex(const QString &text);
};

} // namespace pagora::records
