#pragma once

#include <QMap>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace pagora::core {

// An ARGB colour as 0xAARRGGBB. The UI layer turns it into a QColor (QColor::fromRgba).
using Argb = quint32;

// Ten shades keyed 50, 100, 200 … 900 around one colour; `primary` is the colour itself.
struct MaterialSwatch
{
    Argb primary = 0;
    QMap<int, Argb> shades;
};

// The palette's colour arithmetic, free of any widget or theme object.
class PgColorValues
{
public:
    // Drops the first "#"; a text of 6 or 7 characters gets the opaque alpha "ff" in front;
    // the rest is read as hexadecimal ARGB. Anything that is not 1..8 hex digits gives none.
    static std::optional<Argb> fromHex(const QString &text);
    // "#aarrggbb" in lower case.
    static QString toHexArgb(Argb color);
    // "#rrggbb" in lower case (alpha dropped), as annotation colours travel.
    static QString toHexRgb(Argb color);

    // Same colour with alpha = opacity × 255 rounded; opacity is clamped to 0..1.
    static Argb withOpacity(Argb color, double opacity);
    static Argb createOpaque(Argb color) { return color | 0xff000000u; }

    static MaterialSwatch createMaterialColor(Argb color);

    // The material grey scale (50, 100, 200, 300, 350, 400, 500, 600, 700, 800, 850, 900).
    // An unknown shade gives grey 500.
    static Argb greyShade(int shade);

    // The colour an annotation gets when it arrives without one: 0xff4ea1e5 at 35 %.
    static Argb defaultAnnotationColor();

    // Base palette.
    static constexpr Argb kPrimary = 0xffff7c09;
    static constexpr Argb kPrimaryLight = 0xffffbb80;
    static constexpr Argb kBlack = 0xff000000;
    static constexpr Argb kWhite = 0xffffffff;

    // Theme-dependent members (light value first, dark value second in the palette table).
    static Argb primaryColorLightRev(bool dark, double darkOpacity = 1, double lightOpacity = 1);
    static Argb primaryColorDarkRev(bool dark, double darkOpacity = 1, double lightOpacity = 1);
    static Argb whitePrimaryColor(bool dark, double primaryOpacity = 1);
    static Argb bottomNavColor(bool dark);
    static Argb whiteGreyColor(bool dark);
    static Argb whiteBlackColor(bool dark);
    static Argb whiteGreyNColor(bool dark);
    static Argb greyNColor(bool dark, int darkShade, int lightShade);
};

} // namespace pagora::core
