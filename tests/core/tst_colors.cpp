/*
 * Checks parsing, printing, fading and shading of 32-bit ARGB colour values held as quint32, alpha
 * in the top byte. QTest runs the private slots in declaration order; a slot with a matching
 * `_data` slot runs once per row, and QFETCH reads the columns by the names and types given in
 * addColumn. The tests share no state, so a row can be added or removed without touching the
 * others. The expected values pin exact bytes, which makes rounding part of what is tested.
 */
#include "core/PgColorValues.h"

#include <QTest>

using namespace pagora::core;

class TestColors : public QObject
{
    Q_OBJECT

private slots:
    void fromHex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<quint32>("argb");
        QTest::newRow("#FF7C09 opaque orange") << "#FF7C09" << true << quint32(0xffff7c09);
        // Six digits carry no alpha, so the parser fills in ff: ffcc00 becomes 0xffffcc00.
        QTest::newRow("six digits") << "ffcc00" << true << quint32(0xffffcc00);
        // With eight digits the first pair is alpha, so 80 lands in the top byte and not in blue.
        QTest::newRow("eight digits keep alpha") << "#80ffcc00" << true << quint32(0x80ffcc00);
        QTest::newRow("eight digits no hash") << "80ffcc00" << true << quint32(0x80ffcc00);
        QTest::newRow("annotation blue") << "#4ea1e4" << true << quint32(0xff4ea1e4);
        QTest::newRow("lower case") << "#ffbb80" << true << quint32(0xffffbb80);
        QTest::newRow("not hex") << "#zzzzzz" << false << quint32(0);
        QTest::newRow("empty") << "" << false << quint32(0);
        QTest::newRow("too long") << "#1234567890" << false << quint32(0);
    }
    void fromHex()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(quint32, argb);
        // The result is optional-like, so it is dereferenced only for rows that expect a value.
        const auto parsed = PgColorValues::fromHex(text);
        QCOMPARE(parsed.has_value(), ok);
        if (ok)
            QCOMPARE(*parsed, argb);
    }

    void hexTexts()
    {
        QCOMPARE(PgColorValues::toHexArgb(0xff4ea1e4), QStringLiteral("#ff4ea1e4"));
        // Leading zeros must be kept: 0x0a alone still prints as eight digits.
        QCOMPARE(PgColorValues::toHexArgb(0x0000000a), QStringLiteral("#0000000a"));
        // The RGB form drops the alpha byte 0x80 and prints in lower case.
        QCOMPARE(PgColorValues::toHexRgb(0x80ABCDEF), QStringLiteral("#abcdef"));
    }

    void withOpacity_data()
    {
        QTest::addColumn<double>("opacity");
        QTest::addColumn<quint32>("argb");
        QTest::newRow("1") << 1.0 << quint32(0xffff7c09);
        QTest::newRow("0") << 0.0 << quint32(0x00ff7c09);
        // 0.5 × 255 = 127.5, which rounds up to 128, or 0x80.
        QTest::newRow("0.5 rounds up") << 0.5 << quint32(0x80ff7c09);
        QTest::newRow("clamped") << 2.0 << quint32(0xffff7c09);
    }
    void withOpacity()
    {
        QFETCH(double, opacity);
        QFETCH(quint32, argb);
        QCOMPARE(PgColorValues::withOpacity(PgColorValues::kPrimary, opacity), argb);
    }

    void defaultAnnotationColor()
    {
        QCOMPARE(PgColorValues::defaultAnnotationColor(), quint32(0x594ea1e5));
    }

    // Each row checks one shade. A positive d moves a channel by that share of its distance to
    // 255, a negative d by that share of the channel itself, and the result is rounded.
    void materialSwatch_data()
    {
        QTest::addColumn<quint32>("color");
        QTest::addColumn<int>("shade");
        QTest::addColumn<quint32>("expected");
        // Orange 0xFF7C09: r 255, g 124, b 9.
        // 50: d = 0.45 → g 124 + 131×0.45 = 182.95 → 183, b 9 + 246×0.45 = 119.7 → 120.
        QTest::newRow("orange 50") << quint32(0xffff7c09) << 50 << quint32(0xffffb778);
        // 500: d = 0 → the colour itself, opaque.
        QTest::newRow("orange 500") << quint32(0xffff7c09) << 500 << quint32(0xffff7c09);
        // 900: d = −0.4 → r 255 − 102 = 153, g 124 − 49.6 → 74, b 9 − 3.6 → 5.
        QTest::newRow("orange 900") << quint32(0xffff7c09) << 900 << quint32(0xff994a05);
        // Black only lightens: 100 → d = 0.4 → 102.
        QTest::newRow("black 100") << quint32(0xff000000) << 100 << quint32(0xff666666);
        // Darkening takes a share of the channel, and 0.4 × 0 is 0, so black has no darker shade.
        QTest::newRow("black 900") << quint32(0xff000000) << 900 << quint32(0xff000000);
        // Alpha of the input does not carry into the shades.
        QTest::newRow("translucent 500") << quint32(0x10204060) << 500 << quint32(0xff204060);
    }
    void materialSwatch()
    {
        QFETCH(quint32, color);
        QFETCH(int, shade);
        QFETCH(quint32, expected);
        const MaterialSwatch swatch = PgColorValues::createMaterialColor(color);
        // The primary keeps the input as given, alpha included, while the shades are opaque:
        // 0x10204060 stays the primary, yet shade 500 is 0xff204060.
        QCOMPARE(swatch.primary, color);
        QCOMPARE(swatch.shades.keys(), (QList<int>{50, 100, 200, 300, 400, 500, 600, 700, 800, 900}));
        QCOMPARE(swatch.shades.value(shade), expected);
    }

    void themeMembers()
    {
        QCOMPARE(PgColorValues::primaryColorLightRev(false, 0.7), PgColorValues::kBlack);
        // 0.7 × 255 = 178.5, rounded up to 179, gives alpha 0xb3.
        QCOMPARE(PgColorValues::primaryColorLightRev(true, 0.7), quint32(0xb3ffffff));
        QCOMPARE(PgColorValues::primaryColorDarkRev(false), PgColorValues::kWhite);
        QCOMPARE(PgColorValues::primaryColorDarkRev(true, 1, 0.5), quint32(0x80000000));
        QCOMPARE(PgColorValues::bottomNavColor(true), quint32(0xff424242));
        QCOMPARE(PgColorValues::whiteGreyColor(false), quint32(0xff9e9e9e));
        QCOMPARE(PgColorValues::whiteBlackColor(true), quint32(0xb3ffffff));
        QCOMPARE(PgColorValues::whiteGreyNColor(false), quint32(0xff616161));
        // The flag picks between the two shades: true takes 850, false takes 300.
        QCOMPARE(PgColorValues::greyNColor(true, 850, 300), quint32(0xff303030));
        QCOMPARE(PgColorValues::greyNColor(false, 850, 300), quint32(0xffe0e0e0));
        QCOMPARE(PgColorValues::whitePrimaryColor(false), PgColorValues::kPrimary);
        // Shade 350 is accepted here although the swatch keys above have no such step.
        QCOMPARE(PgColorValues::greyShade(350), quint32(0xffd6d6d6));
    }
};

QTEST_APPLESS_MAIN(TestColors)
#include "tst_colors.moc"
