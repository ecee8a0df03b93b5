#pragma once

#include <QString>
#include <QVariant>

namespace pagora::records {

// Writing annotation colours as text, and reading a colour from a value of any kind.
class HexColor
{
public:
    // The annotation colour used when none is given: 0xff4ea1e5 at 35 % opacity.
    static constexpr quint32 defaultAnnotationColor = 0x594ea1e5u;

    // "#" + alpha, red, green, blue as two lower-case hexadecimal digits each (nine characters).
    static QString toHex(quint32 argb);
    // "#" + red, green, blue in lower case (six digits): the form of an annotation's `color`,
    // the colour made fully opaque.
    static QString toRgbHex(quint32 argb);
    // A text is read as ColorHelper::fromHex; a number (any integer QVariant) is taken as an ARGB
    // colour unchanged; anything else — or a text that does not parse — gives defaultAnnotationColor.
    static quint32 fromHexCustome(const QVariant &value);
};

} // namespace pagora::records
