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

namespace {

// Persian and Arabic letters that join the letter after them (every letter of the script but the
// few that only join the one before, as alef, dal, re and waw do).
bool joinsNext(QChar c)
{
    static const QString rightOnly = QStringLiteral("اآأإدذرزژوؤةٱ");
    return c.script() == QChar::Script_Arabic && c.isLetter() && !rightOnly.contains(c);
}

bool joinsPrevious(QChar c)
{
    return c.script() == QChar::Script_Arabic && c.isLetter();
}

const QChar kJoiner(0x200D);

} // namespace

QString QueryHighlight::styledText(const QString &text, const QString &query, const QString &highlightColor)
{
    QString out;
    const QString open = QStringLiteral("<font color=\"%1\">").arg(highlightColor.toHtmlEscaped());
    const QList<Span> parts = spans(text, query);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const Span &span = parts.at(i);
        QString piece = span.text;
        // A change of colour inside a word cuts it in two for the text shaper; a joiner on each
        // side of the cut keeps the letters joined across it.
        if (i > 0 && !parts.at(i - 1).text.isEmpty() && !piece.isEmpty() && joinsNext(parts.at(i - 1).text.back())
            && joinsPrevious(piece.front()))
            piece.prepend(kJoiner);
        if (i + 1 < parts.size() && !piece.isEmpty() && !parts.at(i + 1).text.isEmpty() && joinsNext(span.text.back())
            && joinsPrevious(parts.at(i + 1).text.front()))
            piece.append(kJoiner);
        const QString escaped = piece.toHtmlEscaped();
        if (span.highlighted)
            out += open + escaped + QLatin1String("</font>");
        else
            out += escaped;
    }
    return out;
}

} // namespace pagora::core
