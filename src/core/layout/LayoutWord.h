#pragma once

#include "core/layout/WordBox.h"

#include <QList>
#include <QString>
#include <QVariantMap>

namespace pagora::core {

// What the caller knows of one OCR word before layout.
struct LayoutSourceWord
{
    QString str;
    QList<double> boundary; // x0, y0, x1, y1 in page fractions
    QString dir;            // "rtl", "ltr" or empty (absent)
};

// One word while and after a page is laid out. Mirrors the fields of the word record
// that the layout reads or writes, so the caller can copy them back.
struct LayoutWord
{
    QString str;
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
    QString dir;

    int sourceElement = -1; // position of its element in the page's element list
    int parNumber = -1;     // ordinal of its element among the elements that have words
    int wordNumber = -1;    // position inside its element

    int id = 0;
    int line = 0;
    int wordInLine = 0;
    int col = 0;
    bool whiteSpace = false;
    bool selected = false;
    bool highlighted = false;

    // Pixel box on the displayed page.
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    // Only "ltr" reads left to right; an absent or unknown direction counts as right to left.
    bool isLtr() const { return dir == QLatin1String("ltr"); }
    WordBox box() const { return {x0, y0, x1, y1}; }

    // The word under the record's JSON keys ("str", "boundary", "dir", "id", "line",
    // "parNumber", "wordNumber", "whiteSpace", "selected", "wordInLine", "col", "width",
    // "height", "top", "left", "highlighted"); an absent direction is left out.
    QVariantMap toVariantMap() const;
};

} // namespace pagora::core
