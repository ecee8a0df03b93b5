/*
 * Turns a text block into positioned lines and supplies the sizes, colours and type names that go
 * with its kind. layout() finds the line breaks at a fixed pitch; lineLayout() then takes one line
 * of that result and rebuilds it as a layout of its own, so layout() has to run first on the same
 * block. Both take their font from font(), and pitch() measures that same font, which keeps
 * breaks, spacing and drawn glyphs in step. Nothing is kept between calls.
 */
#include "generator/PageTypesetter.h"

#include "generator/GuiSupport.h"

#include <QFontMetricsF>
#include <QTextOption>

#include <cmath>

namespace pagora::storegen {

// With the current constants this is x 90, y 120, 820 wide and 1174 high.
QRectF PageTypesetter::bodyRect()
{
    return QRectF(kMarginSide, kMarginTop, kPageWidth - 2 * kMarginSide,
                  kPageHeight - kMarginTop - kMarginBottom);
}

// Two columns share what the gap leaves of the body: (820 - 110) / 2 = 355.
qreal PageTypesetter::columnWidth()
{
    return (bodyRect().width() - kColumnGap) / 2;
}

// Sizes are in pixels, the unit of the page constants, so they do not vary with the screen's
// resolution.
QFont PageTypesetter::font(BlockKind kind)
{
    QFont font;
    font.setFamilies(GuiSupport::textFamilies());
    font.setHintingPreference(QFont::PreferNoHinting);
    switch (kind) {
    case BlockKind::BookTitle:
        font.setPixelSize(46);
        font.setBold(true);
        break;
    case BlockKind::TitleLine:
        font.setPixelSize(25);
        break;
    case BlockKind::ChapterTitle:
        font.setPixelSize(36);
        font.setBold(true);
        break;
    case BlockKind::SectionTitle:
        font.setPixelSize(27);
        font.setBold(true);
        break;
    case BlockKind::Paragraph:
        font.setPixelSize(23);
        break;
    case BlockKind::Header:
        font.setPixelSize(16);
        break;
    case BlockKind::Footer:
        font.setPixelSize(18);
        break;
    }
    return font;
}

qreal PageTypesetter::pitch(BlockKind kind)
{
    const QFontMetricsF metrics(font(kind));
    // Rounded up to a whole pixel: a font height of 30 gives 32.4, so the pitch is 33.
    return std::ceil(metrics.height() * 1.08);
}

QColor PageTypesetter::color(BlockKind kind)
{
    switch (kind) {
    case BlockKind::BookTitle:
    case BlockKind::ChapterTitle:
        return QColor(0x1b, 0x36, 0x5d);
    case BlockKind::SectionTitle:
        return QColor(0x23, 0x4a, 0x7a);
    case BlockKind::Header:
        return QColor(0x50, 0x50, 0x50);
    default:
        return QColor(0x1a, 0x1a, 0x1a);
    }
}

QString PageTypesetter::elementType(BlockKind kind)
{
    switch (kind) {
    case BlockKind::BookTitle:
    case BlockKind::ChapterTitle:
    case BlockKind::SectionTitle:
        return QStringLiteral("heading");
    case BlockKind::TitleLine:
        return QStringLiteral("title-line");
    case BlockKind::Paragraph:
        return QStringLiteral("paragraph");
    case BlockKind::Header:
        return QStringLiteral("header");
    case BlockKind::Footer:
        return QStringLiteral("footer");
    }
    return QStringLiteral("paragraph");
}

void PageTypesetter::layout(const TextBlock &block, QTextLayout &layout)
{
    layout.setText(block.text);
    layout.setFont(font(block.kind));
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::WordWrap);
    switch (block.kind) {
    case BlockKind::Paragraph:
    case BlockKind::SectionTitle:
        // Qt mirrors AlignRight in right-to-left text; AlignAbsolute makes it mean the physical
        // right edge.
        option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
        break;
    default:
        option.setAlignment(Qt::AlignHCenter);
        break;
    }
    layout.setTextOption(option);
    layout.setCacheEnabled(true);

    const qreal linePitch = pitch(block.kind);
    const bool indent = block.kind == BlockKind::Paragraph;
    layout.beginLayout();
    for (int i = 0;; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // Right-to-left text starts at the right edge, so a narrower first line placed at x = 0
        // leaves the indent on the right.
        line.setLineWidth(indent && i == 0 ? block.width - kParagraphIndent : block.width);
        // Placed by the fixed pitch, not by the line's own height, so a taller fallback glyph does
        // not push later lines down.
        line.setPosition(QPointF(0, i * linePitch));
    }
    layout.endLayout();
}

void PageTypesetter::lineLayout(const TextBlock &block, const QTextLayout &blockLayout, int lineIndex,
                                QTextLayout &out, int *textStart)
{
    const QTextLine source = blockLayout.lineAt(lineIndex);
    QString text = block.text.mid(source.textStart(), source.textLength());
    // Only the end is trimmed, so the start position stays right. A space left here would count as
    // a gap below and take a share of the slack.
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    if (textStart)
        *textStart = source.textStart();

    QFont lineFont = font(block.kind);
    const bool lastLine = lineIndex == blockLayout.lineCount() - 1;
    if (block.kind == BlockKind::Paragraph && !lastLine) {
        // For example, 30 pixels of slack over 5 spaces adds 6 to each, while 45 over a single
        // space passes the limit of 40 and adds nothing.
        const qsizetype spaces = text.count(QLatin1Char(' '));
        const qreal extra = source.width() - source.naturalTextWidth();
        // A line with one or two long words would get gaps the reader takes for a column
        // break; such a line stays ragged instead.
        if (spaces > 0 && extra > 0 && extra / spaces < 40)
            lineFont.setWordSpacing(extra / spaces);
    }

    out.setText(text);
    out.setFont(lineFont);
    QTextOption option = blockLayout.textOption();
    // The break is already decided and only one line is created below, so wrapping again would
    // lose the words after it.
    option.setWrapMode(QTextOption::NoWrap);
    out.setTextOption(option);
    out.setCacheEnabled(true);
    out.beginLayout();
    QTextLine line = out.createLine();
    if (line.isValid()) {
        // The first line of a paragraph keeps its narrower width here, and with it the indent.
        line.setLineWidth(source.width());
        line.setPosition(QPointF(0, 0));
    }
    out.endLayout();
}

} // namespace pagora::storegen
