/*
 * Rebuilds HTML as a small set of attribute-free tags by writing a new string, not by editing the
 * old one. sanitize walks from one "<" to the next: the text before it goes through appendText,
 * and the tag is cut out with tagEnd, reduced to its name and looked up in two sets. A start tag
 * from the dropped set begins a skip state that silences output until its end tag. stripTags
 * stands apart and relies on one pattern alone.
 */
#include "core/html/HtmlAllowList.h"

#include <QRegularExpression>
#include <QSet>

namespace pagora::core {

namespace {

// Elements kept (without attributes). "strong"/"em" are written as "b"/"i".
const QSet<QString> &keptElements()
{
    // Names are in lower case because sanitize lowers a name before the lookup.
    static const QSet<QString> kept{QStringLiteral("p"),  QStringLiteral("br"), QStringLiteral("b"),
                                    QStringLiteral("i"),  QStringLiteral("h1"), QStringLiteral("h2"),
                                    QStringLiteral("h3"), QStringLiteral("h4"), QStringLiteral("h5"),
                                    QStringLiteral("h6"), QStringLiteral("ul"), QStringLiteral("ol"),
                                    QStringLiteral("li")};
    return kept;
}

// Elements whose content is no text for the reader; dropped whole.
const QSet<QString> &droppedWithContent()
{
    // sanitize asks this set before the kept one, so a name listed in both would be dropped.
    static const QSet<QString> dropped{QStringLiteral("script"),   QStringLiteral("style"),
                                       QStringLiteral("iframe"),   QStringLiteral("object"),
                                       QStringLiteral("embed"),    QStringLiteral("noscript"),
                                       QStringLiteral("template"), QStringLiteral("svg"),
                                       QStringLiteral("math"),     QStringLiteral("head"),
                                       QStringLiteral("title"),    QStringLiteral("textarea"),
                                       QStringLiteral("select"),   QStringLiteral("audio"),
                                       QStringLiteral("video")};
    return dropped;
}

// Start and end tags both pass through here, so a renamed pair still matches: "<strong>x</strong>"
// becomes "<b>x</b>".
QString canonical(const QString &name)
{
    if (name == QLatin1String("strong"))
        return QStringLiteral("b");
    if (name == QLatin1String("em"))
        return QStringLiteral("i");
    return name;
}

// A character reference as written ("&amp;", "&#1740;", "&#x6cc;") is kept; any other "&" is
// escaped.
bool isEntityAt(const QString &text, qsizetype at, qsizetype *length)
{
    static const QRegularExpression entity(QStringLiteral("^&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[A-Za-z][A-Za-z0-9]{1,31});"));
    // The view starts at the "&", so "^" anchors the match there. The longest reference the
    // pattern accepts has 34 characters, so a window of 48 cuts none short.
    const QRegularExpressionMatch m = entity.match(QStringView(text).mid(at, 48));
    if (!m.hasMatch())
        return false;
    *length = m.capturedLength();
    return true;
}

// Covers `from` up to but not including `to`. Only an unclosed tag brings a "<" here, since the
// other calls stop before the next one.
void appendText(QString &out, const QString &text, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to; ++i) {
        const QChar c = text.at(i);
        if (c == u'<') {
            out += QLatin1String("&lt;");
        } else if (c == u'>') {
            out += QLatin1String("&gt;");
        } else if (c == u'&') {
            qsizetype length = 0;
            if (isEntityAt(text, i, &length)) {
                out += QStringView(text).mid(i, length);
                // The loop adds the last step: after "&amp;" (5 characters) i moves by 4 here and
                // by 1 there.
                i += length - 1;
            } else {
                out += QLatin1String("&amp;");
            }
        } else {
            out += c;
        }
    }
}

// The end of a tag that starts at `at` ("<"): the index of its ">", skipping quoted attribute
// values; -1 when the tag never closes.
qsizetype tagEnd(const QString &html, qsizetype at)
{
    // Null means outside quotes; otherwise only the same mark ends the value. In <a title="x>y">
    // the first ">" is passed over and the last one is returned.
    QChar quote;
    for (qsizetype i = at + 1; i < html.size(); ++i) {
        const QChar c = html.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i;
        }
    }
    return -1;
}

} // namespace

QString HtmlAllowList::sanitize(const QString &html)
{
    static const QRegularExpression tagName(QStringLiteral("^<\\s*(/?)\\s*([A-Za-z][A-Za-z0-9]*)"));
    QString out;
    out.reserve(html.size());
    QString skipUntil; // inside a dropped element: its name
    // Counts nested elements of the same name: "<svg><svg></svg>x</svg>" goes 1, 2, 1, 0, so the
    // "x" is still dropped.
    int skipDepth = 0;
    qsizetype i = 0;
    while (i < html.size()) {
        const qsizetype lt = html.indexOf(u'<', i);
        if (lt < 0) {
            if (skipUntil.isEmpty())
                appendText(out, html, i, html.size());
            break;
        }
        if (skipUntil.isEmpty())
            appendText(out, html, i, lt);
        // Comments are handled before tagEnd because they may hold quotes or ">" that would
        // mislead it. One that never closes swallows the rest of the input.
        if (QStringView(html).mid(lt, 4) == QLatin1String("<!--")) {
            const qsizetype close = html.indexOf(QLatin1String("-->"), lt + 4);
            i = close < 0 ? html.size() : close + 3;
            continue;
        }
        const qsizetype gt = tagEnd(html, lt);
        if (gt < 0) {
            // An unclosed "<" is text, not markup.
            if (skipUntil.isEmpty())
                appendText(out, html, lt, html.size());
            break;
        }
        const QString tag = html.mid(lt, gt - lt + 1);
        i = gt + 1;
        const QRegularExpressionMatch m = tagName.match(tag);
        if (!m.hasMatch())
            continue; // "<!doctype>", "<?xml?>", "< >": dropped
        const bool closing = !m.captured(1).isEmpty();
        const QString name = canonical(m.captured(2).toLower());
        const bool selfClosing = tag.endsWith(QLatin1String("/>"));
        if (!skipUntil.isEmpty()) {
            if (name == skipUntil && !selfClosing)
                skipDepth += closing ? -1 : 1;
            if (skipDepth == 0)
                skipUntil.clear();
            continue;
        }
        if (droppedWithContent().contains(name)) {
            // An end tag or a self-closed tag has no content to wait for, so only the tag itself
            // is dropped.
            if (!closing && !selfClosing) {
                skipUntil = name;
                skipDepth = 1;
            }
            continue;
        }
        // Only the tag goes; the text after it is still written, so "<a>x</a>" leaves "x".
        if (!keptElements().contains(name))
            continue;
        if (name == QLatin1String("br")) {
            out += QLatin1String("<br>");
            continue;
        }
        // Built from the name alone, so nothing else in the source tag can reach the output.
        out += closing ? QStringLiteral("</%1>").arg(name) : QStringLiteral("<%1>").arg(name);
    }
    return out;
}

QString HtmlAllowList::stripTags(const QString &html)
{
    // "[^>]" also matches line breaks, so a tag spread over lines goes too. Character references
    // and the text between tags stay as written.
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    QString text = html;
    text.remove(tags);
    return text;
}

} // namespace pagora::core
