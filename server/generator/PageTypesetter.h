#pragma once

#include "generator/PagePlan.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QTextLayout>

namespace pagora::storegen {

// The typography and page geometry shared by the composer (which decides where lines go) and the
// renderer (which draws them and measures the words). Both lay a block out with layout(), so the
// line breaks they see are the same.
class PageTypesetter
{
public:
    static constexpr int kPageWidth = 1000;
    static constexpr int kPageHeight = 1414;
    static constexpr qreal kMarginTop = 120;
    static constexpr qreal kMarginBottom = 120;
    static constexpr qreal kMarginSide = 90;
    // Wider than the reader's column split threshold (0.085 of the page width).
    static constexpr qreal kColumnGap = 110;
    static constexpr qreal kParagraphIndent = 30;

    static QRectF bodyRect();
    static qreal columnWidth();
    static QFont font(BlockKind kind);
    static qreal pitch(BlockKind kind);
    static QColor color(BlockKind kind);
    // The element type written into the page data for a block kind.
    static QString elementType(BlockKind kind);

    // Lays the block out at its width, line i at (0, i * pitch(kind)). This decides the line
    // breaks only; lines are drawn from lineLayout().
    static void layout(const TextBlock &block, QTextLayout &layout);

    // One line of a laid-out block as its own single-line layout, ready to draw at (0, 0).
    // Paragraph lines other than the last are justified by widening the spaces only: Qt's own
    // justification spreads the letters of Arabic-script words apart. `textStart` receives the
    // position of the line's first character in the block text.
    static void lineLayout(const TextBlock &block, const QTextLayout &blockLayout, int lineIndex,
                           QTextLayout &out, int *textStart);
};

} // namespace pagora::storegen
