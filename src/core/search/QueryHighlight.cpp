/*
 * Finds the words of the query by setting one flag per character of the text, then cuts the text
 * wherever the flag changes. The styled form is built from those spans, so matching runs on the
 * raw text and escaping comes afterwards.
 */
#include "core/search/QueryHighlight.h"

#include <QStringList>

#include <vector>

namespace pagora::core {

QList<QueryHighlight::Span> QueryHighlight::spans(const QString &text, const QString &query)
{
    QList<Span> out;
    if (text.isEmpty())
        return out;
    std::vector<bool> marked(size_t(text.size()), false);
    const QStringList words = query.split(u' ');
    for (const QString &word : words) {
        if (word.size() < 2)
            continue;
        // Stepping by one character finds overlapping matches too: "aa" in "aaa" matches at 0 and
        // 1 and marks all three.
        for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
            for (qsizetype i = at; i < at + word.size(); ++i)
                marked[size_t(i)] = true;
        }
    }
    qsizetype start = 0;
    for (qsizetype i = 1; i <= text.size(); ++i) {
        // The end of the text closes the last span; testing it first keeps marked from being read
        // out of range.
        if (i == text.size() || marked[size_t(i)] != marked[size_t(start)]) {
            out.append(Span{text.mid(start, i - start), marked[size_t(start)]});
            start = i;
        }
    }
    return out;
}

QString QueryHighlight::styledText(const QString &text, const QString &query, const QString &highlightColor)
{
    QString out;
    const QString open = QStringLiteral("<font color=\"%1\">").arg(highlightColor.toHtmlEscaped());
    for (const Span &span : spans(text, query)) {
        const QString escaped = span.text.toHtmlEscaped();
        if (span.highlighted)
            out += open + escaped + QLatin1String("</font>");
        else
            out += escaped;
    }
    return out;
}

} // namespace pagora::core
