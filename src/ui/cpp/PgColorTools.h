#pragma once

#include <QColor>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace pagora::ui {

// The palette arithmetic of core::PgColorValues for QML. PgColors (QML) reads the theme flag
// itself and passes it in, so bindings follow theme changes.
class PgColorTools : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit PgColorTools(QObject *parent = nullptr);

    // "#FF7C09" → opaque orange; 8 digits keep their alpha; invalid text → invalid colour.
    Q_INVOKABLE QColor fromHex(const QString &text) const;
    // {"50": colour, "100": …, "900": …, "value": the colour itself}.
    Q_INVOKABLE QVariantMap createMaterialColor(const QColor &color) const;
    Q_INVOKABLE QColor grey(int shade) const;
    Q_INVOKABLE QColor withOpacity(const QColor &color, double opacity) const;

    Q_INVOKABLE QColor primaryColorLightRev(bool dark, double darkOpacity, double lightOpacity) const;
    Q_INVOKABLE QColor primaryColorDarkRev(bool dark, double darkOpacity, double lightOpacity) const;
    Q_INVOKABLE QColor greyNColor(bool dark, int darkShade, int lightShade) const;
};

} // namespace pagora::ui
