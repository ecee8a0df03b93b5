/*
 * Paints a book cover from its spec: a gradient in the cover colour, rings placed by the token's
 * hash, then title, subtitle, people and publisher. Layers are drawn back to front, and the same
 * spec gives the same ring pattern.
 */
#include "generator/CoverPainter.h"

#include "generator/GuiSupport.h"
#include "generator/PersianText.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

namespace pagora::storegen {

namespace {

// Centred, wrapped text; returns the y below the last line.
qreal drawCentered(QPainter &painter, const QString &text, const QFont &font, const QColor &color,
                   const QRectF &area)
{
    // Only the width and top left corner of the area are used: text that needs more height runs on
    // below it, so callers that stack text rely on the returned y.
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    option.setAlignment(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(area.width());
        line.setPosition(QPointF(0, y));
        // Adds 5 percent to the line height as spacing.
        y += line.height() * 1.05;
    }
    layout.endLayout();
    painter.setPen(color);
    layout.draw(&painter, area.topLeft());
    return area.top() + y;
}

QFont coverFont(int pixelSize, bool bold)
{
    QFont font;
    font.setFamilies(GuiSupport::textFamilies());
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

QImage CoverPainter::paint(const BookSpec &spec)
{
    // A new QImage has undefined pixels; the gradient fill below covers all of them.
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const QColor base = spec.coverColor.isValid() ? spec.coverColor : QColor(0x33, 0x44, 0x66);
    QLinearGradient gradient(0, 0, kWidth, kHeight);
    gradient.setColorAt(0, base.lighter(125));
    gradient.setColorAt(1, base.darker(140));
    painter.fillRect(image.rect(), gradient);

    // A motif that differs per book: concentric arcs around a point chosen from the token.
    const quint64 hash = PersianText::stableHash(spec.token);
    // The centre falls between 120 and 479 across and between 560 and 759 down. The second value
    // uses the hash shifted by 8 bits, so the two do not simply move together.
    const QPointF centre(120 + hash % 360, 560 + (hash >> 8) % 200);
    painter.setBrush(Qt::NoBrush);
    // Radii run from 60 to 444 in steps of 48. Opacity repeats every three rings and pen width
    // every four, so neighbouring rings differ.
    for (int i = 0; i < 9; ++i) {
        QColor ring = QColor(255, 255, 255, 18 + 6 * (i % 3));
        painter.setPen(QPen(ring, 10 + 4 * (i % 4)));
        const qreal r = 60 + i * 48;
        painter.drawEllipse(centre, r, r);
    }
    painter.fillRect(QRectF(0, 0, kWidth, 14), QColor(255, 255, 255, 60));
    painter.fillRect(QRectF(40, 300, kWidth - 80, 4), QColor(255, 255, 255, 180));

    // The subtitle starts at 320, below the line drawn at 300, unless the title runs longer: a
    // title ending at 330 moves it to 340.
    qreal y = drawCentered(painter, spec.title, coverFont(52, true), Qt::white, QRectF(40, 90, kWidth - 80, 200));
    if (!spec.subtitle.isEmpty())
        drawCentered(painter, spec.subtitle, coverFont(26, false), QColor(255, 255, 255, 220),
                     QRectF(40, qMax<qreal>(y + 10, 320), kWidth - 80, 80));
    QString people = spec.writers.join(QStringLiteral("، "));
    if (!spec.translators.isEmpty())
        people += QStringLiteral("\n") + QStringLiteral("ترجمهٔ ") + spec.translators.join(QStringLiteral("، "));
    painter.fillRect(QRectF(0, kHeight - 190, kWidth, 190), QColor(0, 0, 0, 70));
    // QTextLayout does not break lines at a newline character, so the translators need a line
    // separator to get their own line.
    drawCentered(painter, people.replace(QLatin1Char('\n'), QChar::LineSeparator), coverFont(28, false),
                 Qt::white, QRectF(40, kHeight - 175, kWidth - 80, 100));
    drawCentered(painter, spec.publisher, coverFont(22, false), QColor(255, 255, 255, 200),
                 QRectF(40, kHeight - 70, kWidth - 80, 50));
    // The painter must let go of the image before it is returned.
    painter.end();
    return image;
}

} // namespace pagora::storegen
