/*
 * Paints one planned page and collects the matching word data in the same pass. For text pages,
 * each fragment's block is laid out, its lines are drawn one by one, and every word is measured
 * from the glyphs of the line just drawn; figure pages go to FigurePainter instead. Image, boxes,
 * text and word count agree because they all come from this single walk, with the same offset used
 * for drawing and measuring.
 */
#include "generator/PageRenderer.h"

#include "generator/FigurePainter.h"
#include "generator/PageTypesetter.h"
#include "generator/PersianText.h"

#include <QGlyphRun>
#include <QHash>
#include <QJsonObject>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <cmath>
#include <memory>

namespace pagora::storegen {

namespace {

// A half-open range of character positions: start is included, end is not.
struct WordRange
{
    int start;
    int end;
};

// Splits on whitespace, so punctuation stays attached to its word. Runs of spaces give no empty
// words, and blank text gives an empty list.
QList<WordRange> wordRanges(const QString &text)
{
    QList<WordRange> words;
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        while (i < n && text.at(i).isSpace())
            ++i;
        const int start = i;
        while (i < n && !text.at(i).isSpace())
            ++i;
        if (i > start)
            words.append({start, i});
    }
    return words;
}

// The word's box: the advance boxes of its glyphs (line ascent to descent) joined with their ink,
// so overhanging strokes stay inside.
QRectF wordBox(const QTextLine &line, const WordRange &word)
{
    QRectF box;
    // One word can come back as several runs, for example when its characters need different
    // fonts, so all of them are joined.
    const QList<QGlyphRun> runs = line.glyphRuns(word.start, word.end - word.start);
    for (const QGlyphRun &run : runs) {
        box |= run.boundingRect();
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            // The ink rectangle is relative to the glyph's own origin and has to be moved to the
            // glyph's position in the line. Glyphs without ink add nothing.
            const QRectF ink = font.boundingRect(glyphs[i]);
            if (!ink.isEmpty())
                box |= ink.translated(positions[i]);
        }
    }
    return box;
}

// Writes left, top, right, bottom as fractions of the page, not a width and height. Clamping keeps
// strokes that overhang the page edge within 0 to 1.
QJsonArray boundary(const QRectF &rect)
{
    const double w = PageTypesetter::kPageWidth;
    const double h = PageTypesetter::kPageHeight;
    return QJsonArray{PageRenderer::fraction(qBound(0.0, rect.left() / w, 1.0)),
                      PageRenderer::fraction(qBound(0.0, rect.top() / h, 1.0)),
                      PageRenderer::fraction(qBound(0.0, rect.right() / w, 1.0)),
                      PageRenderer::fraction(qBound(0.0, rect.bottom() / h, 1.0))};
}

} // namespace

// For example, 0.123456 becomes 0.12346.
double PageRenderer::fraction(double value)
{
    return std::round(value * 100000.0) / 100000.0;
}

RenderedPage PageRenderer::render(const BookPlan &book, const PagePlan &page, quint64 seed)
{
    RenderedPage out;
    out.image = QImage(PageTypesetter::kPageWidth, PageTypesetter::kPageHeight, QImage::Format_RGB32);
    out.image.fill(QColor(0xfd, 0xfc, 0xf8));
    QPainter painter(&out.image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    if (page.kind == PageKind::Figure) {
        const QRectF area = PageTypesetter::bodyRect().adjusted(0, 80, 0, -80);
        // Adding the page index gives figures of the same kind a different look on different
        // pages. This branch returns early, so text stays empty and wordCount 0.
        const QRectF drawn = FigurePainter::paint(painter, area, page.figureKind, seed + page.index);
        out.elements.append(QJsonObject{{QStringLiteral("boundary"), boundary(drawn)},
                                        {QStringLiteral("dir"), QStringLiteral("rtl")},
                                        {QStringLiteral("type"), QStringLiteral("figure")}});
        return out;
    }

    // A light rule under the running header; light enough not to read as text.
    if (page.index > 0) {
        painter.setPen(QPen(QColor(0xcc, 0xcc, 0xcc), 1));
        const QRectF body = PageTypesetter::bodyRect();
        painter.drawLine(QPointF(body.left(), 92), QPointF(body.right(), 92));
    }

    // Fragments of the same block share one layout within the page. The cache is local to the
    // call, so concurrent calls do not share layouts through it.
    QHash<int, std::shared_ptr<QTextLayout>> layouts;
    QStringList pageWords;
    // Ids start at 1 and run on across all elements of the page, so the last id is also the word
    // count.
    int wordId = 0;
    for (const Fragment &fragment : page.fragments) {
        const TextBlock &block = book.blocks.at(fragment.block);
        std::shared_ptr<QTextLayout> &layout = layouts[fragment.block];
        if (!layout) {
            layout = std::make_shared<QTextLayout>();
            PageTypesetter::layout(block, *layout);
        }
        const qreal linePitch = PageTypesetter::pitch(block.kind);
        const QString blockDir = QStringLiteral("rtl");
        painter.setPen(PageTypesetter::color(block.kind));

        QJsonArray wordArray;
        QRectF elementBox;
        for (int k = 0; k < fragment.lineCount; ++k) {
            const int lineIndex = fragment.firstLine + k;
            // A fragment that claims more lines than the layout has loses the surplus instead of
            // reading past the end.
            if (lineIndex >= layout->lineCount())
                continue;
            QTextLayout lineLayout;
            // The line gets a layout of its own, so word positions refer to lineLayout.text() and
            // not to the block's text.
            PageTypesetter::lineLayout(block, *layout, lineIndex, lineLayout, nullptr);
            const QTextLine line = lineLayout.lineAt(0);
            if (!line.isValid())
                continue;
            const QPointF offset = fragment.origin + QPointF(0, k * linePitch);
            line.draw(&painter, offset);
            const QString lineText = lineLayout.text();
            for (const WordRange &word : wordRanges(lineText)) {
                const QRectF box = wordBox(line, word).translated(offset);
                // A word without a visible box is left out of the elements, the text and the count
                // alike, which keeps the three in step.
                if (box.isEmpty())
                    continue;
                elementBox |= box;
                const QString str = lineText.mid(word.start, word.end - word.start);
                pageWords.append(str);
                wordArray.append(QJsonObject{
                    {QStringLiteral("id"), ++wordId},
                    {QStringLiteral("str"), str},
                    {QStringLiteral("boundary"), boundary(box)},
                    {QStringLiteral("dir"), PersianText::direction(str, blockDir)},
                });
            }
        }
        // A fragment with no measurable words produces no element, so elements and fragments may
        // differ in number.
        if (wordArray.isEmpty())
            continue;
        out.elements.append(QJsonObject{
            {QStringLiteral("words"), wordArray},
            {QStringLiteral("boundary"), boundary(elementBox)},
            {QStringLiteral("dir"), blockDir},
            {QStringLiteral("type"), PageTypesetter::elementType(block.kind)},
        });
    }
    out.text = pageWords.join(QLatin1Char(' '));
    out.wordCount = wordId;
    return out;
}

} // namespace pagora::storegen
