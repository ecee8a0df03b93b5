#pragma once

#include "core/annotation/AnnotationEntry.h"

#include <QList>
#include <QMap>
#include <QString>

namespace pagora::core {

// Groups a book's annotations by page. Works on positions in the caller's list
// so the caller keeps its own record type.
struct AnnotationPageMap
{
    // Positions of the annotations kept (those with a token), ordered by page
    // index ascending with absent page indices first; equal pages keep their order.
    QList<int> order;
    // Page index as text to bookmark token.
    QMap<QString, QString> bookmarks;
    // Page index to the positions of its highlights, underlines and notes, in `order`.
    QMap<int, QList<int>> pages;

    static AnnotationPageMap build(const QList<AnnotationEntry> &entries);

    // The local copy is the page lists in page order followed by the bookmarks
    // that no page list holds. Returns the positions (in `all`) of those bookmarks.
    static QList<int> bookmarksOutsidePages(const QList<QString> &pageListTokens, const QList<AnnotationEntry> &all);
};

} // namespace pagora::core
