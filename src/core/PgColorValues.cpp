/*
 * Parses, prints and derives colours held as packed 0xAARRGGBB integers. The functions keep no
 * state: the theme-dependent ones pick a branch by the dark flag and build the result from the
 * fixed palette, greyShade and withOpacity. Because withOpacity replaces the alpha byte, the alpha
 * of the colour passed in has no effect on the result.
 */
#include "core/PgColorValues.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace pagora::core {

std::optional<Argb> PgColorValues::fromHex(const QString &text)
{
    QString digits = text;
    const qsizetype hash = digits.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        digits.remove(hash, 1);
    // The length test looks at the text as given, so "#FF7C09" and "FF7C09" are both opaque.
    if (text.size() == 6 || text.size() == 7)
        digits.prepend(QLatin1String("ff"));
    // Seven digits without a "#" have grown to nine by now and are rejected here.
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    // toUInt with base 16 would also accept a sign or a "0x" prefix, so each character must prove
    // to be an ASCII hex digit first.
    for (const QChar c : digits) {
        if (!std::isxdigit(static_cast<unsigned char>(c.toLatin1())) || c.unicode() > 0x7f)
            return std::nullopt;
    }
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return Argb(value);
}

QString PgColorValues::toHexArgb(Argb color)
{
    // The zero-filled width of 8 keeps a low alpha readable: 0x0000ff00 gives "#0000ff00", not
    // "#ff00".
    return QStringLiteral("#%1").arg(color, 8, 16, QLatin1Char('0'));
}

QString PgColorValues::toHexRgb(Argb color)
{
    return QStringLiteral("#%1").arg(color & 0x00ffffffu, 6, 16, QLatin1Char('0'));
}

Argb PgColorValues::withOpacity(Argb color, double opacity)
{
    const double o = std::clamp(opacity, 0.0, 1.0);
    const auto alpha = Argb(std::lround(o * 255.0));
    return (alpha << 24) | (color & 0x00ffffffu);
}

namespace {

// Moves a channel towards 255 for a positive d and towards 0 for a negative one. With channel 124,
// d = 0.4 adds round(131 * 0.4) = 52 and gives 176; d = -0.4 takes off 50 and gives 74. The result
// stays within 0..255 as long as d is within -1..1.
int tint(int channel, double d)
{
    // Dart-style round: halves go away from zero.
    const double delta = d >= 0 ? (255 - channel) * d : channel * d;
    return channel + int(std::lround(delta));
}

} // namespace

MaterialSwatch PgColorValues::createMaterialColor(Argb color)
{
    MaterialSwatch swatch;
    swatch.primary = color;
    const int r = int((color >> 16) & 0xff);
    const int g = int((color >> 8) & 0xff);
    const int b = int(color & 0xff);
    QList<double> strengths{0.05};
    for (int i = 1; i < 10; ++i)
        strengths.append(0.1 * i);
    for (const double s : strengths) {
        // Strength 0.5 gives d = 0, so shade 500 is the colour itself; lower keys are lighter and
        // higher keys darker.
        const double d = 0.5 - s;
        // Rounded because products such as 0.1 * 3 are not exact in binary; the keys must be
        // exactly 50, 100 … 900.
        const int key = int(std::lround(s * 1000));
        // Shades are forced opaque, while primary keeps the alpha it came with.
        swatch.shades.insert(key, 0xff000000u | (Argb(tint(r, d)) << 16) | (Argb(tint(g, d)) << 8)
                                      | Argb(tint(b, d)));
    }
    return swatch;
}

Argb PgColorValues::greyShade(int shade)
{
    switch (shade) {
    case 50: return 0xfffafafa;
    case 100: return 0xfff5f5f5;
    case 200: return 0xffeeeeee;
    case 300: return 0xffe0e0e0;
    case 350: return 0xffd6d6d6;
    case 400: return 0xffbdbdbd;
    case 600: return 0xff757575;
    case 700: return 0xff616161;
    case 800: return 0xff424242;
    case 850: return 0xff303030;
    case 900: return 0xff212121;
    // Shade 500 has no case of its own and is served here together with unknown shades.
    default: return 0xff9e9e9e;
    }
}

Argb PgColorValues::defaultAnnotationColor()
{
    // 0.35 * 255 = 89.25 rounds to 89 (0x59), so the result is 0x594ea1e5.
    return withOpacity(0xff4ea1e5, 0.35);
}

Argb PgColorValues::primaryColorLightRev(bool dark, double darkOpacity, double lightOpacity)
{
    return dark ? withOpacity(kWhite, darkOpacity) : withOpacity(kBlack, lightOpacity);
}

Argb PgColorValues::primaryColorDarkRev(bool dark, double darkOpacity, double lightOpacity)
{
    // Each opacity stays with its colour as in primaryColorLightRev: lightOpacity goes with black,
    // darkOpacity with white.
    return dark ? withOpacity(kBlack, lightOpacity) : withOpacity(kWhite, darkOpacity);
}

Argb PgColorValues::whitePrimaryColor(bool dark, double primaryOpacity)
{
    // primaryOpacity has no effect in the dark theme.
    return dark ? kWhite : withOpacity(kPrimary, primaryOpacity);
}

Argb PgColorValues::bottomNavColor(bool dark)
{
    return dark ? greyShade(800) : kWhite;
}

Argb PgColorValues::whiteGreyColor(bool dark)
{
    return dark ? withOpacity(kWhite, 0.8) : greyShade(500);
}

Argb PgColorValues::whiteBlackColor(bool dark)
{
    return dark ? withOpacity(kWhite, 0.7) : kBlack;
}

Argb PgColorValues::whiteGreyNColor(bool dark)
{
    return dark ? kWhite : greyShade(700);
}

Argb PgColorValues::greyNColor(bool dark, int darkShade, int lightShade)
{
    return greyShade(dark ? darkShade : lightShade);
}

} // namespace pagora::core
