/*
 * Formats ARGB colours as hexadecimal text and reads them from variants, falling back to the
 * default annotation colour.
 */
#include "records/HexColor.h"

#include "records/ColorHelper.h"

namespace pagora::records {

QString HexColor::toHex(quint32 argb)
{
    // Zero padding keeps the width fixed: 0x0000ff00 gives "#0000ff00".
    return u'#' + QStringLiteral("%1").arg(argb, 8, 16, QLatin1Char('0'));
}

QString HexColor::toRgbHex(quint32 argb)
{
    // The mask drops alpha, so 0x594ea1e5 gives "#4ea1e5".
    return u'#' + QStringLiteral("%1").arg(argb & 0xffffffu, 6, 16, QLatin1Char('0'));
}

quint32 HexColor::fromHexCustome(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return ColorHelper::fromHex(value.toString()).value_or(defaultAnnotationColor);
    case QMetaType::UInt:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return quint32(value.toULongLong());
    default:
        return defaultAnnotationColor;
    }
}

} // namespace pagora::records
