/*
 * Lets QML use the colour functions of PgColorValues: the methods pass their arguments on, as
 * packed ARGB where a colour goes in, and wrap the result as a QColor or a map of them. The object
 * keeps no state of its own.
 */
#include "ui/cpp/PgColorTools.h"

#include "core/PgColorValues.h"

namespace pagora::ui {

using core::PgColorValues;

PgColorTools::PgColorTools(QObject *parent)
    : QObject(parent)
{
}

QColor PgColorTools::fromHex(const QString &text) const
{
    const auto argb = PgColorValues::fromHex(text);
    // fromRgba() keeps the alpha byte, which the QColor(QRgb) constructor would drop.
    return argb ? QColor::fromRgba(*argb) : QColor();
}

QVariantMap PgColorTools::createMaterialColor(const QColor &color) const
{
    // An invalid QColor goes in as opaque black, because that is what rgba() gives for it.
    const auto swatch = PgColorValues::createMaterialColor(color.rgba());
    QVariantMap map;
    // The numeric shades become text because a QVariantMap is keyed by QString: 50 is stored as
    // "50".
    for (auto it = swatch.shades.cbegin(); it != swatch.shades.cend(); ++it)
        map.insert(QString::number(it.key()), QColor::fromRgba(it.value()));
    map.insert(QStringLiteral("value"), QColor::fromRgba(swatch.primary));
    return map;
}

QColor PgColorTools::grey(int shade) const
{
    return QColor::fromRgba(PgColorValues::greyShade(shade));
}

QColor PgColorTools::withOpacity(const QColor &color, double opacity) const
{
    return QColor::fromRgba(PgColorValues::withOpacity(color.rgba(), opacity));
}

QColor PgColorTools::primaryColorLightRev(bool dark, double darkOpacity, double lightOpacity) const
{
    return QColor::fromRgba(PgColorValues::primaryColorLightRev(dark, darkOpacity, lightOpacity));
}

QColor PgColorTools::primaryColorDarkRev(bool dark, double darkOpacity, double lightOpacity) const
{
    return QColor::fromRgba(PgColorValues::primaryColorDarkRev(dark, darkOpacity, lightOpacity));
}

QColor PgColorTools::greyNColor(bool dark, int darkShade, int lightShade) const
{
    return QColor::fromRgba(PgColorValues::greyNColor(dark, darkShade, lightShade));
}

} // namespace pagora::ui
