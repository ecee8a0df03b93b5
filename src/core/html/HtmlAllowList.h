#pragma once

#include <QString>

namespace pagora::core {

// Book descriptions arrive as HTML written by whoever filled the catalogue. Before the text engine
// sees one it is rebuilt from an allow-list: paragraphs, line breaks, bold, italic, headings and
// lists, each without any attribute. Everything else goes: scripts and styles with their content,
// images and every other element that could load something, links (their text stays), comments,
// and every attribute (event handlers, styles, addresses). Text is re-escaped, so what comes out
// is always well-formed markup that cannot reach outside the page.
//
// What comes out is also small: the text engine lays rich text out on the GUI thread, and a
// description nested ten thousand lists deep, or five megabytes long, would hold it for minutes.
// Elements deeper than `maxDepth` are flattened (their text stays, in the enclosing element), and
// after `maxText` characters of text, `maxOutput` characters of markup or `maxInput` characters of
// source the description is cut between characters or elements, ends with "…" and has every open
// element closed.
class HtmlAllowList
{
public:
    struct Limits
    {
        int maxDepth = 6;
        int maxText = 4000;
        qsizetype maxOutput = 16000;
        qsizetype maxInput = 1000000;
    };

    static QString sanitize(const QString &html);
    static QString sanitize(const QString &html, const Limits &limits);

    // The text with every run matching "<[^>]*>" taken out: what decides whether a description
    // says anything at all.
    static QString stripTags(const QString &html);
};

} // namespace pagora::core
