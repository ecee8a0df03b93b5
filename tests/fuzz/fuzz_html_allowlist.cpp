// The description allow-list: whatever the service sends, what reaches the text engine is
// balanced markup of allowed elements only, with no attribute, no deeper than the depth bound and
// no longer than the size bounds (small bounds here, so that cutting is reached often).
#include "core/html/HtmlAllowList.h"

#include <QList>
#include <QSet>
#include <QString>

#include <cstdint>
#include <cstdlib>

using pagora::core::HtmlAllowList;

namespace {

void check(bool condition)
{
    if (!condition)
        abort();
}

void checkShape(const QString &out, const HtmlAllowList::Limits &limits)
{
    static const QSet<QString> allowed{"p", "br", "b", "i", "h1", "h2", "h3", "h4", "h5", "h6", "ul", "ol", "li"};
    QList<QString> open;
    int text = 0;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (c == u'>')
            abort(); // every ">" of the text is escaped
        if (c != u'<') {
            if (c == u'&') {
                const qsizetype semi = out.indexOf(u';', i);
                check(semi > i && semi - i <= 40);
                i = semi;
            } else if (c.isHighSurrogate()) {
                ++i;
            }
            ++text;
            continue;
        }
        const qsizetype close = out.indexOf(u'>', i);
        check(close > i);
        const QString tag = out.mid(i + 1, close - i - 1);
        i = close;
        const bool closing = tag.startsWith(u'/');
        const QString name = closing ? tag.mid(1) : tag;
        check(allowed.contains(name)); // no attribute, no other element
        if (name == QLatin1String("br")) {
            check(!closing);
            continue;
        }
        if (closing) {
            check(!open.isEmpty() && open.last() == name);
            open.removeLast();
        } else {
            open.append(name);
            check(open.size() <= limits.maxDepth);
        }
    }
    check(open.isEmpty());
    check(text <= limits.maxText + 1); // the text and a closing "…"
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString html = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    HtmlAllowList::Limits small;
    small.maxDepth = 3;
    small.maxText = 200;
    small.maxOutput = 800;
    small.maxInput = 4000;
    const QString out = HtmlAllowList::sanitize(html, small);
    checkShape(out, small);
    // Past the output bound come at most one start tag or escaped character, the "…" and the
    // closing tags of what is open.
    check(out.size() <= small.maxOutput + 8 + 1 + small.maxDepth * 5);
    checkShape(HtmlAllowList::sanitize(html), HtmlAllowList::Limits());
    // What was reduced once passes again untouched when nothing had to be cut.
    if (!out.contains(QChar(0x2026)) && !html.contains(QChar(0x2026)))
        check(HtmlAllowList::sanitize(out, small) == out);
    return 0;
}
