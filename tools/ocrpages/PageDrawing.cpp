/*
 * Paints a JSON page description into an RGB image with QPainter. A cursor starts at the top
 * margin and moves down by the height each row returns, while footnotes are set aside until the
 * rows are done and then stacked upwards from the foot. Every piece of text goes through one
 * layout helper, whose returned height is what keeps rows, columns and footnotes from overlapping.
 * A null image means failure. A valid image may still come with an error text, which then warns
 * that the rows ran too far down.
 */
#include "PageDrawing.h"

#include "generator/GuiSupport.h"

#include <QFont>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace {

using pagora::storegen::GuiSupport;

// How one kind of row is set. The defaults suit right-to-left body text, so a kind overrides only
// what differs; pitch is the distance in pixels from one line's top to the next.
struct Style
{
    QFont font;
    Qt::Alignment align = Qt::AlignRight;
    Qt::LayoutDirection direction = Qt::RightToLeft;
    qreal pitch = 0;
};

Style style(const QString &kind, int baseSize, double leading, bool justify)
{
    Style s;
    s.font.setFamilies(GuiSupport::textFamilies());
    s.font.setHintingPreference(QFont::PreferNoHinting);
    int size = baseSize;
    if (kind == QLatin1String("heading")) {
        size = baseSize * 4 / 3;
        s.font.setBold(true);
        s.align = Qt::AlignHCenter;
    } else if (kind == QLatin1String("equation")) {
        s.align = Qt::AlignHCenter;
        s.direction = Qt::LeftToRight;
    } else if (kind == QLatin1String("caption")) {
        size = baseSize * 5 / 6;
        s.align = Qt::AlignHCenter;
    } else if (kind == QLatin1String("footnote")) {
        size = baseSize * 3 / 4;
    }
    // Centred kinds stay centred even on a justified page, so this changes only paragraphs and
    // footnotes.
    if (justify && kind != QLatin1String("heading") && kind != QLatin1String("equation")
        && kind != QLatin1String("caption"))
        s.align = Qt::AlignJustify;
    s.font.setPixelSize(size);
    // Needs the final size and weight, so it comes after the kind is settled. Rounding up keeps
    // the pitch a whole number of pixels: a font height of 41 with leading 1.2 gives 49.2, hence
    // 50.
    s.pitch = std::ceil(QFontMetricsF(s.font).height() * leading);
    return s;
}

// Lays `text` out in lines of `width` and draws them from `top`; returns the height used.
qreal drawText(QPainter &painter, const QString &text, const Style &s, qreal left, qreal top, qreal width)
{
    QTextLayout layout(text, s.font);
    QTextOption option(s.align);
    option.setTextDirection(s.direction);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    // The width must be set before the next createLine(), because it decides how much text this
    // line takes and where the next one begins. An invalid line means the text is used up. Lines
    // are placed by the fixed pitch rather than their own height, so the result is the number of
    // lines times the pitch.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += s.pitch;
    }
    layout.endLayout();
    layout.draw(&painter, QPointF(left, top));
    return y;
}

// What a scanner makes of a printed page: softer edges (taken at a lower resolution) and specks
// of dust and toner. Seeded, so a page comes out the same every time.
QImage scanned(const QImage &page)
{
    // Shrinking and enlarging again loses fine detail, which softens the edges: 1700 x 2200 goes
    // through 935 x 1210 and back to full size.
    QImage out = page.scaled(page.size() * 0.55, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .scaled(page.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_RGB32);
    QRandomGenerator random(1700);
    // One speck for every 400 pixels, so 9350 on a 1700 x 2200 page.
    const int specks = out.width() * out.height() / 400;
    for (int i = 0; i < specks; ++i) {
        const int x = random.bounded(out.width());
        const int y = random.bounded(out.height());
        // About half the specks are grey, from 120 to 199, and the rest white, which show only
        // where they land on ink. Adding or reordering calls to the generator changes the specks
        // of every scanned page.
        const int grey = random.bounded(2) ? random.bounded(120, 200) : 255;
        out.setPixel(x, y, qRgb(grey, grey, grey));
    }
    return out;
}

// A value that is missing or not an array gives an empty list, so a column left out of the
// description is simply blank.
QStringList texts(const QJsonValue &value)
{
    QStringList out;
    for (const QJsonValue &v : value.toArray())
        out.append(v.toString());
    return out;
}

} // namespace

// Callers must test the image for null before looking at the error, since an overfull page returns
// both an image and a message.
QImage PageDrawing::draw(const QJsonObject &page, QString *error)
{
    if (!GuiSupport::ensureReady(error))
        return {};
    // Each default applies when the key is missing or holds another type. With the defaults the
    // text area is 1700 - 2 * 120 = 1460 px wide.
    const int width = page.value(QLatin1String("width")).toInt(1700);
    const int height = page.value(QLatin1String("height")).toInt(2200);
    const qreal margin = page.value(QLatin1String("margin")).toInt(120);
    const int baseSize = page.value(QLatin1String("fontSize")).toInt(30);
    const qreal textWidth = width - 2 * margin;
    const double leading = page.value(QLatin1String("leading")).toDouble(1.2);
    const bool justify = page.value(QLatin1String("justify")).toBool(false);
    auto styleOf = [&](const QString &kind) { return style(kind, baseSize, leading, justify); };
    const Style paragraph = styleOf(QStringLiteral("paragraph"));
    // Half a paragraph line, used as the gap after rows of all kinds so that spacing follows the
    // page's font size and leading.
    const qreal paragraphSpace = paragraph.pitch * 0.5;

    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    // A page laid slightly askew on the scanner.
    const double skew = page.value(QLatin1String("skew")).toDouble(0);
    // Moves the origin to the page centre and back around the rotation, so the page turns about
    // its middle instead of its top left corner. Everything drawn later, footnotes included, is
    // turned with it.
    painter.translate(width / 2.0, height / 2.0);
    painter.rotate(skew);
    painter.translate(-width / 2.0, -height / 2.0);

    qreal y = margin;
    QStringList footnotes;
    for (const QJsonValue &r : page.value(QLatin1String("rows")).toArray()) {
        const QJsonObject row = r.toObject();
        const QString kind = row.value(QLatin1String("kind")).toString();
        const QString text = row.value(QLatin1String("text")).toString();
        if (kind == QLatin1String("columns")) {
            const qreal gutter = row.value(QLatin1String("gutter")).toDouble(40);
            // With a text width of 1460 and a gutter of 40, each column is 710 px wide; the left
            // one starts at x = 120 and the right one at 120 + 710 + 40 = 870.
            const qreal columnWidth = (textWidth - gutter) / 2;
            qreal right = 0;
            for (const QString &p : texts(row.value(QLatin1String("right"))))
                right += drawText(painter, p, paragraph, margin + columnWidth + gutter, y + right, columnWidth) + paragraphSpace;
            qreal left = 0;
            for (const QString &p : texts(row.value(QLatin1String("left"))))
                left += drawText(painter, p, paragraph, margin, y + left, columnWidth) + paragraphSpace;
            // Both columns start at the same y, so the next row has to clear the taller one.
            y += std::max(right, left);
        } else if (kind == QLatin1String("figure")) {
            // A drawing without letters: a framed plot of a rising curve.
            const qreal figureHeight = row.value(QLatin1String("height")).toDouble(300);
            const QRectF frame(margin + textWidth * 0.2, y, textWidth * 0.6, figureHeight);
            painter.setPen(QPen(QColor(0x55, 0x55, 0x55), 3));
            painter.drawRect(frame);
            // y grows downwards, so the curve climbs from 20 px inside the bottom left corner to
            // 20 px inside the top right.
            QPainterPath curve(frame.bottomLeft() + QPointF(20, -20));
            curve.cubicTo(frame.center(), frame.center() + QPointF(0, -figureHeight / 3),
                          frame.topRight() + QPointF(-20, 20));
            painter.drawPath(curve);
            // Text is drawn with the painter's current pen, so the grey must be undone before the
            // caption and later rows.
            painter.setPen(Qt::black);
            y += figureHeight + paragraphSpace;
            const QString caption = row.value(QLatin1String("caption")).toString();
            if (!caption.isEmpty())
                y += drawText(painter, caption, styleOf(QStringLiteral("caption")), margin, y, textWidth) + paragraphSpace;
        } else if (kind == QLatin1String("footnote")) {
            // Held back because their place depends on the total height of all footnotes.
            footnotes.append(text);
        } else if (kind == QLatin1String("heading") || kind == QLatin1String("equation")
                   || kind == QLatin1String("paragraph")) {
            const Style s = styleOf(kind);
            // Headings and equations get a gap above as well, which adds to the one left by the
            // row before and makes a full line in all.
            const qreal before = kind == QLatin1String("paragraph") ? 0 : paragraphSpace;
            y += before + drawText(painter, text, s, margin, y + before, textWidth) + paragraphSpace;
        } else {
            // A row without a kind ends here too, with an empty name in the message.
            if (error)
                *error = QStringLiteral("unknown row kind \"%1\"").arg(kind);
            return {};
        }
    }

    if (!footnotes.isEmpty()) {
        const Style s = styleOf(QStringLiteral("footnote"));
        qreal used = 0;
        for (const QString &f : footnotes) {
            // Lays the footnotes out once just to add up their heights, painting far outside a
            // one-pixel image. Style and width match the real drawing below, so the lines break
            // alike and the last footnote ends at the bottom margin.
            QImage scratch(1, 1, QImage::Format_RGB32);
            QPainter measure(&scratch);
            used += drawText(measure, f, s, -10000, -10000, textWidth);
        }
        qreal top = height - margin - used;
        painter.setPen(QPen(Qt::black, 2));
        // The rule covers the right third of the text width, the side where right-to-left lines
        // begin, and sits 0.6 of a line above the first footnote.
        painter.drawLine(QPointF(width - margin - textWidth / 3, top - s.pitch * 0.6), QPointF(width - margin, top - s.pitch * 0.6));
        painter.setPen(Qt::black);
        for (const QString &f : footnotes)
            top += drawText(painter, f, s, margin, top, textWidth);
    }
    // Only a warning: the picture is still returned. With the default size the limit is 2200 - 120
    // = 2080, so rows ending at 2130 report 50 px.
    if (y > height - margin && error)
        *error = QStringLiteral("the rows run %1 px past the foot of the page").arg(int(y - (height - margin)));
    // Painting must be finished before the pixels are read for the scan effect or the image leaves
    // the function.
    painter.end();
    if (page.value(QLatin1String("scan")).toBool(false))
        return scanned(image);
    return image;
}
