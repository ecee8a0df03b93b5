#pragma once

#include <QList>
#include <QString>

namespace pagora::core {

// A hit preview as the search service writes it ("… <em>word</em> …"), turned
// into plain text with the positions of the marked words.
struct SearchPreview
{
    struct Segment
    {
        QString text;
        bool hit = false;
        bool operator==(const Segment &) const = default;
    };
    struct Range
    {
        int start = 0;
        int length = 0;
        bool operator==(const Range &) const = default;
    };

    QList<Segment> segments; // in order; concatenated they give `text`
    QString text;
    QList<Range> hits;       // ranges of `text` that are marked words

    // The text before the first "<em" is kept as it is. Every later piece gives
    // its marked text (between the first ">" and "</em", trimmed, one space
    // after) and the text after "</em>" (trimmed, one space after). A piece whose
    // part before "</em" has no ">" is broken markup and is left out.
    static SearchPreview parse(const QString &preview);
};

} // namespace pagora::core
