#pragma once

#include <QPainter>
#include <QRectF>

namespace pagora::storegen {

// Full-page figures without any lettering: plots, diagrams and charts drawn with plain shapes.
class FigurePainter
{
public:
    enum Kind {
        FunctionPlot,
        ForceDiagram,
        SearchTree,
        SupplyDemand,
        BarChart,
        Ornament,
        Molecule,
        Cell,
        Network,
        Timeline,
        Venn,
        KindCount
    };

    // Draws figure `kind` inside `area`; returns the rectangle actually covered.
    static QRectF paint(QPainter &painter, const QRectF &area, int kind, quint64 seed);
};

} // namespace pagora::storegen
