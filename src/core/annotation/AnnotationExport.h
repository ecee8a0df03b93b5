#pragma once

#include "core/annotation/WordRange.h"
#include "core/layout/LayoutWord.h"

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <optional>

namespace pagora::core {

struct ExportedBook
{
    QString token;
    QString title;
    QStringList authors;
};

// One highlight, underline, free note ("shape") or bookmark as it is written out.
struct ExportedAnnotation
{
    QString type;
    QString token;
    QString color; // as stored ("#" and six hexadecimal digits); empty when it has none
    QString note;  // the user's note; empty when none
    int pageIndex = 0;
    // Not yet accepted by the service.
    bool pending = false;
    // Highlights and underlines: the words covered, and those words in reading order.
    std::optional<WordRange> range;
    QString text;
    // Free notes: where the note is pinned (page fractions).
    std::optional<QPointF> point;
    // Where it starts on its page: the reading-order position of its first word (ranges), or the
    // pinned point's height (notes). Only orders annotations of one page.
    double position = 0;
};

// The book's annotations written out for the reader to keep: Markdown (title and authors, then per
// page the marked text as a quote with its kind, colour and note) and JSON (the same with page
// indexes, tokens and word ranges). Both list pages in ascending order and, within a page, the
// bookmark first, then marked text in reading order, then free notes from the top.
class AnnotationExport
{
public:
    // The words of `pageWords` (a page in reading order) that lie in the range, joined by single
    // spaces; *first (when given) receives the position of the first of them, -1 when none.
    static QString markedText(const QList<LayoutWord> &pageWords, const WordRange &range, int *first = nullptr);
    static QList<ExportedAnnotation> inPageOrder(QList<ExportedAnnotation> annotations);

    static QString markdown(const ExportedBook &book, const QList<ExportedAnnotation> &annotations);
    static QByteArray json(const ExportedBook &book, const QList<ExportedAnnotation> &annotations);
};

} // namespace pagora::core
