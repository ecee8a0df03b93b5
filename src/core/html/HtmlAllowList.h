#pragma once

#include <QString>

namespace pagora::core {

// Book descriptions arrive as HTML written by whoever filled the catalogue. Before the text engine
// sees one it is rebuilt from an allow-list: paragraphs, line breaks, bold, italic, headings and
// lists, each without any attribute. Everything else goes: scripts and styles with their content,
// images and every other element that could load something, links (their text stays), comments,
// and every attribute (event handlers, styles, addresses). Text is re-escaped, so what comes out
// is always well-formed markup that cannot reach outside the page.
class HtmlAllowList
{
public:
    static QString sanitize(const QString &html);

    // The text with every run matching "<[^>]*>" taken out: what decides whether a description
    // says anything at all.
    static QString stripTags(const QString &html);
};

} // namespace pagora::core
