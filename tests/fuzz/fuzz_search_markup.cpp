// Store search results and in-book hit previews: the title and the query come from outside, the
// marks never eat or add text, and the styled text holds no markup but its own marks.
#include "core/search/QueryHighlight.h"
#include "core/search/SearchPreview.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

using pagora::core::QueryHighlight;
using pagora::core::SearchPreview;

namespace {

void check(bool condition)
{
    if (!condition)
        abort();
}

QString unescaped(QString text)
{
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&#39;"), QLatin1String("'"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    // The first line is the query, the rest the text.
    const qsizetype nl = input.indexOf(u'\n');
    const QString query = nl < 0 ? input.left(8) : input.left(nl);
    const QString text = nl < 0 ? input : input.mid(nl + 1);

    QString joined;
    for (const QueryHighlight::Span &span : QueryHighlight::spans(text, query))
        joined += span.text;
    check(joined == text);

    const QString mark = QStringLiteral("<font color=\"#ff7c09\">");
    QString styled = QueryHighlight::styledText(text, query, QStringLiteral("#ff7c09"));
    styled.replace(mark, QString());
    styled.replace(QLatin1String("</font>"), QString());
    check(!styled.contains(u'<') && !styled.contains(u'>'));
    // Inside a word, a zero-width joiner stands on each side of a mark so that the letters stay
    // joined; it adds nothing a reader sees.
    const QChar joiner(0x200D);
    check(unescaped(styled).remove(joiner) == QString(text).remove(joiner));

    const SearchPreview preview = SearchPreview::parse(text);
    QString segments;
    for (const SearchPreview::Segment &segment : preview.segments)
        segments += segment.text;
    check(segments == preview.text);
    for (const SearchPreview::Range &hit : preview.hits)
        check(hit.start >= 0 && hit.length >= 0 && hit.start + hit.length <= preview.text.size());
    return 0;
}
