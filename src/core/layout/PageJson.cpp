/*
 * Turns a page's JSON into the nested word lists the layout takes, and a finished layout back into
 * JSON. Missing or wrongly typed keys do not stop the reading: Qt's conversions give empty arrays,
 * empty strings or zeros, which end up as an empty element, a word without a boundary or the
 * fallback size.
 */
#include "core/layout/PageJson.h"

#include <QJsonValue>

namespace pagora::core {

namespace {

QList<double> numbers(const QJsonValue &value)
{
    QList<double> out;
    if (!value.isArray())
        return out;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &v : array) {
        // One entry that is not a number empties the whole list; skipping just that entry would
        // shift the later coordinates into the wrong places.
        if (!v.isDouble())
            return {};
        out.append(v.toDouble());
    }
    return out;
}

} // namespace

QList<QList<LayoutSourceWord>> PageJson::elements(const QJsonObject &page)
{
    QList<QList<LayoutSourceWord>> out;
    const QJsonArray elements = page.value(QLatin1String("elements_v2")).toArray();
    for (const QJsonValue &element : elements) {
        QList<LayoutSourceWord> words;
        const QJsonArray wordArray = element.toObject().value(QLatin1String("words")).toArray();
        for (const QJsonValue &w : wordArray) {
            const QJsonObject word = w.toObject();
            LayoutSourceWord source;
            source.str = word.value(QLatin1String("str")).toString();
            source.boundary = numbers(word.value(QLatin1String("boundary")));
            source.dir = word.value(QLatin1String("dir")).toString();
            words.append(source);
        }
        // Appended even when empty, so an element keeps its position from the JSON array.
        out.append(words);
    }
    return out;
}

QSizeF PageJson::pageSize(const QJsonObject &page, const QSizeF &fallback)
{
    const QJsonObject info = page.value(QLatin1String("info")).toObject();
    const double width = info.value(QLatin1String("width")).toDouble();
    const double height = info.value(QLatin1String("height")).toDouble();
    // A missing or non-numeric side reads as 0, and one bad side discards both.
    if (width > 0 && height > 0)
        return QSizeF(width, height);
    return fallback;
}

QJsonArray PageJson::linesToJson(const PageLayout &layout)
{
    return QJsonArray::fromVariantList(layout.linesToVariantList());
}

} // namespace pagora::core
