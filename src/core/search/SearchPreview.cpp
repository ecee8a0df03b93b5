/*
 * Cuts the preview at each "<em" and rebuilds it as plain text, while append keeps the segments,
 * the text and the hit ranges in step.
 */
#include "core/search/SearchPreview.h"

namespace pagora::core {

namespace {

void append(SearchPreview &out, const QString &text, bool hit)
{
    if (text.isEmpty())
        return;
    out.segments.append({text, hit});
    if (hit) {
        // The space added after a marked word is not part of the word.
        const int length = text.endsWith(QLatin1Char(' ')) ? text.size() - 1 : text.size();
        if (length > 0)
            out.hits.append({static_cast<int>(out.text.size()), length});
    }
    // Added last, because the range above takes the length of the text so far as its start.
    out.text += text;
}

} // namespace

SearchPreview SearchPreview::parse(const QString &preview)
{
    static const QString open = QStringLiteral("<em");
    static const QString close = QStringLiteral("</em");
    static const QString closeTag = QStringLiteral("</em>");

    SearchPreview out;
    // For "a <em>b</em> c" the pieces are "a " and ">b</em> c", which give the text "a b c " and
    // one hit at start 2, length 1.
    const QStringList pieces = preview.split(open);
    append(out, pieces.value(0), false);
    for (int i = 1; i < pieces.size(); ++i) {
        const QString &piece = pieces.at(i);
        const qsizetype closeAt = piece.indexOf(close);
        // A mark that is never closed runs to the end of its piece.
        const QString before = closeAt < 0 ? piece : piece.left(closeAt);
        const qsizetype gt = before.indexOf(QLatin1Char('>'));
        if (gt < 0)
            continue;
        const QString marked = before.mid(gt + 1).trimmed();
        if (!marked.isEmpty())
            append(out, marked + QLatin1Char(' '), true);
        const qsizetype tagAt = piece.indexOf(closeTag);
        if (tagAt >= 0) {
            const QString after = piece.mid(tagAt + closeTag.size()).trimmed();
            if (!after.isEmpty())
                append(out, after + QLatin1Char(' '), false);
        }
    }
    return out;
}

} // namespace pagora::core
