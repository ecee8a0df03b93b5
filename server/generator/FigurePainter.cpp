/*
 * Draws one of eleven decorative figures with a QPainter and reports the area it covers.
 * FigurePainter::paint fits a frame into the given area, seeds a Dice and passes both to the
 * helper chosen by the figure kind. The helper draws in absolute coordinates and returns a
 * bounding rectangle, which paint clips to the device. Variation comes from the Dice alone, so
 * adding, removing or reordering next() calls in a helper changes its pictures for existing seeds.
 */
#include "generator/FigurePainter.h"

#include <QPainterPath>
#include <QtMath>

namespace pagora::storegen {

namespace {

const QColor kInk(0x22, 0x33, 0x55);
const QColor kAccent(0xc0, 0x4a, 0x2b);
const QColor kSoft(0x7f, 0xa7, 0xd1);
const QColor kPale(0xe4, 0xec, 0xf5);

// Small deterministic sequence for the figure's variations.
class Dice
{
public:
    // The seed goes through one generator step first, so seed 0 does not start from a zero state.
    // Unsigned arithmetic wraps modulo 2^64, which the sequence relies on.
    explicit Dice(quint64 seed) : m_state(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
    // Returns a value from 0 up to but not including 1. The shift keeps the top 53 bits, as many
    // as a double holds exactly, and drops the low bits, which are the weakest in this type of
    // generator. Callers rely on 1 never being reached when they scale and truncate.
    double next()
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(m_state >> 11) / double(1ULL << 53);
    }

private:
    quint64 m_state;
};

// Draws the left and bottom axes and five dashed lines at sixths of the height. It leaves the pale
// dashed pen set, so callers must choose their own pen afterwards.
void axes(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(kInk, 3));
    p.drawLine(QPointF(r.left(), r.bottom()), QPointF(r.right(), r.bottom()));
    p.drawLine(QPointF(r.left(), r.bottom()), QPointF(r.left(), r.top()));
    p.setPen(QPen(kPale.darker(115), 1, Qt::DashLine));
    for (int i = 1; i < 6; ++i) {
        const qreal y = r.bottom() - i * r.height() / 6;
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
}

QRectF functionPlot(QPainter &p, const QRectF &r, Dice &dice)
{
    axes(p, r);
    // Between 1.5 and 3.5 waves fit across the frame.
    const double a = 1.5 + 2 * dice.next();
    for (int curve = 0; curve < 2; ++curve) {
        QPainterPath path;
        for (int i = 0; i <= 200; ++i) {
            const double t = i / 200.0;
            // Both curves stay inside the frame: the damped sine within 0.15 to 0.85 of the
            // height, the parabola rising from 0.15 to 0.85. The height is subtracted from the
            // bottom because y grows downwards.
            const double v = curve == 0 ? 0.5 + 0.35 * std::sin(a * 2 * M_PI * t) * std::exp(-t)
                                        : 0.15 + 0.7 * t * t;
            const QPointF pt(r.left() + t * r.width(), r.bottom() - v * r.height());
            i == 0 ? path.moveTo(pt) : path.lineTo(pt);
        }
        p.setPen(QPen(curve == 0 ? kAccent : kSoft, 4));
        // drawPath also fills with the current brush, so this open curve stays a plain line only
        // while the painter has no brush set.
        p.drawPath(path);
    }
    return r.adjusted(-2, -2, 2, 2);
}

QRectF forceDiagram(QPainter &p, const QRectF &r, Dice &dice)
{
    // The slope lies between 20 and 40 degrees. The ramp rises by width times tan(angle), so at 30
    // degrees and a width of 1000 it is about 577 high.
    const double angle = 20 + 20 * dice.next();
    const QPointF a(r.left(), r.bottom());
    const QPointF b(r.right(), r.bottom());
    const QPointF c(r.right(), r.bottom() - r.width() * std::tan(qDegreesToRadians(angle)));
    QPainterPath ramp;
    ramp.moveTo(a);
    ramp.lineTo(b);
    // A ramp that would rise above the frame ends at the frame's top right corner instead. The
    // midpoint below repeats this choice so that it stays on the drawn slope.
    ramp.lineTo(c.y() < r.top() ? QPointF(r.right(), r.top()) : c);
    ramp.closeSubpath();
    p.setPen(QPen(kInk, 3));
    p.setBrush(kPale);
    p.drawPath(ramp);
    const QPointF mid = (a + (c.y() < r.top() ? QPointF(r.right(), r.top()) : c)) / 2;
    // Moves the origin to the middle of the slope and tilts the axes along it. Positive angles
    // turn clockwise in Qt, hence the minus sign for a slope rising to the right. In these
    // coordinates the block rests on y = 0, one line leaves at a right angle to the slope and one
    // runs towards its foot.
    p.save();
    p.translate(mid);
    p.rotate(-angle);
    p.setBrush(kSoft);
    p.drawRect(QRectF(-60, -90, 120, 90));
    p.setPen(QPen(kAccent, 5));
    p.drawLine(QPointF(0, -45), QPointF(0, -220));
    p.drawLine(QPointF(0, -45), QPointF(-200, -45));
    p.restore();
    p.setPen(QPen(kAccent, 5));
    // Drawn after restore() because this line must be vertical on the page, not relative to the
    // slope.
    p.drawLine(mid + QPointF(0, -40), mid + QPointF(0, 160));
    // A fixed 520 by 470 box around the midpoint stands in for the rotated block and its lines,
    // which saves transforming their corners.
    return ramp.boundingRect().united(QRectF(mid.x() - 260, mid.y() - 300, 520, 470)).intersected(r.adjusted(-4, -4, 4, 4));
}

QRectF searchTree(QPainter &p, const QRectF &r, Dice &dice)
{
    const int levels = 4;
    p.setPen(QPen(kInk, 3));
    QList<QPointF> previous{QPointF(r.center().x(), r.top() + 60)};
    // Starts as a null rectangle, which a union ignores, so the first node sets the box by itself.
    QRectF covered;
    // Edges are drawn in a first pass so that the nodes of the second pass cover the line ends.
    for (int level = 1; level < levels; ++level) {
        QList<QPointF> current;
        const int count = 1 << level;
        for (int i = 0; i < count; ++i) {
            // Each node sits in the middle of an equal share of the width: two nodes lie at 1/4
            // and 3/4, four at 1/8, 3/8, 5/8 and 7/8. The node pass repeats this formula, and both
            // must change together or the edges miss their nodes.
            const QPointF pt(r.left() + (i + 0.5) * r.width() / count,
                             r.top() + 60 + level * (r.height() - 120) / (levels - 1));
            // Halving the index finds the parent: nodes 2 and 3 of a level hang under node 1 of
            // the level above.
            p.drawLine(previous[i / 2], pt);
            current.append(pt);
        }
        previous = current;
    }
    previous = {QPointF(r.center().x(), r.top() + 60)};
    for (int level = 0; level < levels; ++level) {
        const int count = 1 << level;
        for (int i = 0; i < count; ++i) {
            const QPointF pt(r.left() + (i + 0.5) * r.width() / count,
                             r.top() + 60 + level * (r.height() - 120) / (levels - 1));
            p.setBrush(dice.next() < 0.3 ? kAccent : kSoft);
            const QRectF node(pt.x() - 32, pt.y() - 32, 64, 64);
            p.drawEllipse(node);
            covered |= node;
        }
    }
    return covered.adjusted(-2, -2, 2, 2);
}

QRectF supplyDemand(QPainter &p, const QRectF &r, Dice &dice)
{
    axes(p, r);
    // Moves the left ends of both lines towards the middle by up to a tenth of the height, while
    // the right ends stay fixed. With 0.05 they start 15% from the top and bottom instead of 10%.
    const double shift = 0.1 * dice.next();
    p.setPen(QPen(kAccent, 5));
    p.drawLine(QPointF(r.left() + 0.05 * r.width(), r.top() + (0.1 + shift) * r.height()),
               QPointF(r.right() - 0.05 * r.width(), r.bottom() - 0.1 * r.height()));
    p.setPen(QPen(kSoft, 5));
    p.drawLine(QPointF(r.left() + 0.05 * r.width(), r.bottom() - (0.1 + shift) * r.height()),
               QPointF(r.right() - 0.05 * r.width(), r.top() + 0.1 * r.height()));
    p.setPen(QPen(kInk, 2, Qt::DashLine));
    const QPointF eq(r.center().x(), r.center().y());
    p.drawLine(eq, QPointF(eq.x(), r.bottom()));
    p.drawLine(eq, QPointF(r.left(), eq.y()));
    p.setBrush(kInk);
    p.drawEllipse(eq, 10, 10);
    return r.adjusted(-2, -2, 2, 2);
}

QRectF barChart(QPainter &p, const QRectF &r, Dice &dice)
{
    axes(p, r);
    const int bars = 7;
    const qreal slot = r.width() / bars;
    p.setPen(QPen(kInk, 2));
    for (int i = 0; i < bars; ++i) {
        // Bars take 20% to 95% of the height, so none vanishes or touches the top.
        const qreal h = (0.2 + 0.75 * dice.next()) * r.height();
        p.setBrush(i % 2 ? kSoft : kAccent);
        // The bar fills the middle 60% of its slot: a frame 700 wide gives slots of 100 with bars
        // of 60 and gaps of 40.
        p.drawRect(QRectF(r.left() + i * slot + slot * 0.2, r.bottom() - h, slot * 0.6, h));
    }
    return r.adjusted(-2, -2, 2, 2);
}

QRectF ornament(QPainter &p, const QRectF &r, Dice &dice)
{
    const QPointF c = r.center();
    const qreal radius = qMin(r.width(), r.height()) / 2 - 10;
    // Gives 8, 10 or 12 petals, since the truncated product is 0, 1 or 2.
    const int petals = 8 + 2 * int(dice.next() * 3);
    p.setPen(QPen(kInk, 3));
    // The largest ring comes first because each filled shape would hide smaller ones drawn before
    // it.
    for (int ring = 3; ring >= 1; --ring) {
        p.setBrush(ring % 2 ? kPale : kSoft);
        QPainterPath path;
        // Twenty steps per petal; the last step lands on the full circle and so closes the
        // outline.
        for (int i = 0; i <= petals * 20; ++i) {
            const double t = 2 * M_PI * i / (petals * 20);
            // The cosine factor swings between 0.6 and 1, so the outer ring never exceeds radius
            // and the returned square, widened for the pen, holds it.
            const double rr = radius * ring / 3 * (0.8 + 0.2 * std::cos(petals * t));
            const QPointF pt(c.x() + rr * std::cos(t), c.y() + rr * std::sin(t));
            i == 0 ? path.moveTo(pt) : path.lineTo(pt);
        }
        p.drawPath(path);
    }
    p.setBrush(kAccent);
    p.drawEllipse(c, radius / 8, radius / 8);
    return QRectF(c.x() - radius - 3, c.y() - radius - 3, 2 * radius + 6, 2 * radius + 6);
}

QRectF molecule(QPainter &p, const QRectF &r, Dice &dice)
{
    const QPointF c = r.center();
    const qreal ring = qMin(r.width(), r.height()) / 4;
    QList<QPointF> atoms;
    for (int i = 0; i < 6; ++i) {
        const double t = M_PI / 6 + i * M_PI / 3;
        atoms.append(c + QPointF(ring * std::cos(t), ring * std::sin(t)));
    }
    p.setPen(QPen(kInk, 5));
    QRectF covered;
    for (int i = 0; i < 6; ++i) {
        p.drawLine(atoms[i], atoms[(i + 1) % 6]);
        // Side atoms lie on the same ray as their ring atom, at 1.8 times its distance from the
        // centre. About 70% of the positions get one.
        const QPointF out = c + (atoms[i] - c) * 1.8;
        if (dice.next() < 0.7) {
            p.drawLine(atoms[i], out);
            p.setBrush(kAccent);
            p.drawEllipse(out, 26, 26);
            covered |= QRectF(out.x() - 28, out.y() - 28, 56, 56);
        }
    }
    // Ring atoms come last to cover the ends of the bonds. The bonds need no boxes of their own,
    // as they run between atom centres whose boxes are joined here.
    for (const QPointF &atom : atoms) {
        p.setBrush(kSoft);
        p.drawEllipse(atom, 34, 34);
        covered |= QRectF(atom.x() - 36, atom.y() - 36, 72, 72);
    }
    return covered;
}

QRectF cell(QPainter &p, const QRectF &r, Dice &dice)
{
    const QRectF outer = r.adjusted(20, 80, -20, -80);
    p.setPen(QPen(kInk, 5));
    p.setBrush(kPale);
    p.drawEllipse(outer);
    p.setBrush(kSoft);
    p.drawEllipse(QRectF(outer.center().x() - 110, outer.center().y() - 90, 220, 180));
    p.setBrush(kAccent);
    p.drawEllipse(QRectF(outer.center().x() - 35, outer.center().y() - 30, 70, 60));
    p.setPen(QPen(kInk, 3));
    for (int i = 0; i < 9; ++i) {
        const double t = 2 * M_PI * dice.next();
        // Places each spot 55% to 80% of the way from the centre to the outline, measured along
        // the ellipse's own axes, so it stays clear of the rim in a large enough frame.
        const double d = 0.55 + 0.25 * dice.next();
        const QPointF pt(outer.center().x() + d * outer.width() / 2 * std::cos(t),
                         outer.center().y() + d * outer.height() / 2 * std::sin(t));
        p.setBrush(i % 3 ? kSoft : kAccent);
        p.drawEllipse(pt, 22, 14);
    }
    return outer.adjusted(-4, -4, 4, 4);
}

QRectF network(QPainter &p, const QRectF &r, Dice &dice)
{
    // The 40-pixel inset leaves room for node circles of radius 24 and their outline.
    QList<QPointF> nodes;
    for (int i = 0; i < 12; ++i)
        nodes.append(QPointF(r.left() + 40 + dice.next() * (r.width() - 80),
                             r.top() + 40 + dice.next() * (r.height() - 80)));
    p.setPen(QPen(kSoft.darker(120), 3));
    // Visits each pair once and links nodes closer than 45% of the frame width, so below 405
    // pixels in a frame 900 wide. A node with no near neighbour stays unlinked.
    for (int i = 0; i < nodes.size(); ++i)
        for (int j = i + 1; j < nodes.size(); ++j)
            if (QLineF(nodes[i], nodes[j]).length() < r.width() * 0.45)
                p.drawLine(nodes[i], nodes[j]);
    p.setPen(QPen(kInk, 3));
    QRectF covered;
    for (const QPointF &n : nodes) {
        p.setBrush(dice.next() < 0.3 ? kAccent : kSoft);
        p.drawEllipse(n, 24, 24);
        covered |= QRectF(n.x() - 26, n.y() - 26, 52, 52);
    }
    return covered;
}

QRectF timeline(QPainter &p, const QRectF &r, Dice &dice)
{
    const qreal y = r.center().y();
    p.setPen(QPen(kInk, 6));
    p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    QRectF covered(r.left(), y - 4, r.width(), 8);
    for (int i = 0; i < 8; ++i) {
        // Eight marks have seven gaps between them, hence the division by 7; the first and last
        // lie 30 pixels inside the ends.
        const qreal x = r.left() + 30 + i * (r.width() - 60) / 7;
        const qreal h = 80 + 160 * dice.next();
        // The upper end of the stem, whichever way it points: even marks go up, odd ones down. The
        // box can then always start at top and extend by h, plus 22 on each side for the dot.
        const qreal top = i % 2 ? y : y - h;
        p.setPen(QPen(kInk, 3));
        p.drawLine(QPointF(x, y), QPointF(x, i % 2 ? y + h : y - h));
        p.setBrush(i % 2 ? kSoft : kAccent);
        p.drawEllipse(QPointF(x, i % 2 ? y + h : y - h), 20, 20);
        covered |= QRectF(x - 22, top - 22, 44, h + 44);
    }
    return covered;
}

// Takes a Dice just to match the other helpers; the seed has no effect on this figure.
QRectF venn(QPainter &p, const QRectF &r, Dice &)
{
    const qreal radius = r.width() / 4;
    const QPointF c = r.center();
    // The centres are 1.2 and about 1.12 radii apart, less than two radii, so each pair of circles
    // overlaps, and the frame's centre lies in all three.
    const QList<QPointF> centres = {c + QPointF(-radius * 0.6, -radius * 0.35),
                                    c + QPointF(radius * 0.6, -radius * 0.35),
                                    c + QPointF(0, radius * 0.6)};
    // The fills are translucent so that overlaps show the colours beneath.
    const QList<QColor> fills = {QColor(0xc0, 0x4a, 0x2b, 90), QColor(0x7f, 0xa7, 0xd1, 120),
                                 QColor(0x22, 0x88, 0x55, 90)};
    QRectF covered;
    p.setPen(QPen(kInk, 4));
    for (int i = 0; i < 3; ++i) {
        p.setBrush(fills[i]);
        p.drawEllipse(centres[i], radius, radius);
        covered |= QRectF(centres[i].x() - radius - 2, centres[i].y() - radius - 2, 2 * radius + 4,
                          2 * radius + 4);
    }
    return covered;
}

} // namespace

QRectF FigurePainter::paint(QPainter &painter, const QRectF &area, int kind, quint64 seed)
{
    Dice dice(seed);
    // The helpers change pen and brush freely; save and restore keep that from the caller.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Figures keep a comfortable aspect: a centred square-ish frame inside the page body.
    const qreal side = qMin(area.width(), area.height() * 0.75);
    // The frame is 1.1 times as high as wide and centred on the area. An area of 1000 by 1000
    // gives a side of 750 and a frame of 750 by 825.
    const QRectF r(area.center().x() - side / 2, area.center().y() - side * 0.55, side, side * 1.1);
    QRectF covered;
    // The remainder takes the sign of kind in C++, so a second step brings it into 0 to 10: -1
    // becomes 10 (Venn) and 12 becomes 1 (ForceDiagram). Only Venn reaches the default; a new kind
    // would land there too until it has its own case.
    switch (((kind % KindCount) + KindCount) % KindCount) {
    case FunctionPlot: covered = functionPlot(painter, r, dice); break;
    case ForceDiagram: covered = forceDiagram(painter, r, dice); break;
    case SearchTree: covered = searchTree(painter, r, dice); break;
    case SupplyDemand: covered = supplyDemand(painter, r, dice); break;
    case BarChart: covered = barChart(painter, r, dice); break;
    case Ornament: covered = ornament(painter, r, dice); break;
    case Molecule: covered = molecule(painter, r, dice); break;
    case Cell: covered = cell(painter, r, dice); break;
    case Network: covered = network(painter, r, dice); break;
    case Timeline: covered = timeline(painter, r, dice); break;
    default: covered = venn(painter, r, dice); break;
    }
    painter.restore();
    // Compares figure coordinates with device pixels, so the caller's painter must have no
    // transform.
    return covered.intersected(QRectF(0, 0, painter.device()->width(), painter.device()->height()));
}

} // namespace pagora::storegen
