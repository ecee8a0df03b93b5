#pragma once

#include <QList>
#include <QString>

namespace pagora::core {

// Marks the words of a store-search query inside a result's title, authors or publisher.
//
// The query is split at single spaces; every word of two or more characters is looked for in the
// text (case as typed, also inside longer words) and each place it covers is marked. Marks are
// kept as ranges of the original text, so a title holding "<" or a query word that happens to
// look like markup can never eat part of the text.
class QueryHighlight
{
public:
    struct Span
    {
        QString text;
        bool highlighted = false;
        bool operator==(const Span &) const = default;
    };

    // The text cut into alternating plain and highlighted spans, in order; concatenated they give
    // the text back. An empty text gives no spans.
    static QList<Span> spans(const QString &text, const QString &query);

    // The spans as Qt styled text: plain spans escaped as they are (they take the item's own
    // colour), highlighted ones inside a font tag of `highlightColor` ("#ff7c09").
    static QString styledText(const QString &text, const QString &query, const QString &highlightColor);
};

} // namespace pagora::core
