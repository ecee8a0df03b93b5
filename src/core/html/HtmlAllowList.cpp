#include "core/html/HtmlAllowList.h"

#include <QRegularExpression>
#include <QList>
#include <QSet>

#include <functional>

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
// escaped. Read by hand rather than by a pattern: a pattern over a slice that ends inside a
// surrogate pair (a character beyond the first plane right after the reference) matched
// nothing, and the reference came out escaped twice.
bool isEntityAt(QStringView text, qsizetype at, qsizetype *length)
{
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const auto isHex = [&](QChar c) { return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); };
    const auto isLetter = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    qsizetype i = at + 1;
    qsizetype most = 0;
    std::function<bool(QChar)> accepts;
    if (i < text.size() && text.at(i) == u'#') {
        ++i;
        if (i < text.size() && (text.at(i) == u'x' || text.at(i) == u'X')) {
            ++i;
            most = 6;
            accepts = isHex;
        } else {
            most = 7;
            accepts = isDigit;
        }
    } else {
        if (i >= text.size() || !isLetter(text.at(i)))
            return false;
        most = 32;
        accepts = [&](QChar c) { return isLetter(c) || isDigit(c); };
    }
    const qsizetype first = i;
    while (i < text.size() && i - first < most && accepts(text.at(i)))
        ++i;
    const qsizetype count = i - first;
    // A named reference has at least two characters ("&lt;"), a numeric one at least one digit.
    if (count == 0 || (most == 32 && count < 2) || i >= text.size() || text.at(i) != u';')
        return false;
    *length = i - at + 1;
    return true;
}

// Copies text, escaped, while the text budget lasts and the output has room. Returns false when
// either ran out (the text was cut).
bool appendText(QString &out, QStringView text, int *budget, qsizetype room)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (*budget <= 0 || out.size() >= room)
            return false;
        const QChar c = text.at(i);
        if (c == u'<') {
            out += QLatin1String("&lt;");
        } else if (c == u'>') {
            out += QLatin1String("&gt;");
        } else if (c == u'&') {
            qsizetype length = 0;
            if (isEntityAt(text, i, &length)) {
                // A reference is one character, however long. One no longer than the escapes
                // written here ("&amp;") may pass the bound as they do (so that a text reduced
                // once is reduced again to itself); a longer one fits whole or the text ends here.
                if (length > 5 && out.size() + length > room)
                    return false;
                out += text.mid(i, length);
                i += length - 1;
            } else {
                out += QLatin1String("&amp;");
            }
        } else if (c.isHighSurrogate() && i + 1 < text.size()) {
            // A pair is one character: never cut between its halves.
            out += c;
            out += text.at(++i);
        } else {
            out += c;
        }
        --*budget;
    }
    return true;
}

// The end of a tag that starts at `at` ("<"): the index of its ">", skipping quoted attribute
// values; -1 when the tag never closes.
qsizetype tagEnd(QStringView html, qsizetype at)
{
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

// The elements open at a point of the output. Those opened deeper than the depth bound are
// remembered but were not written, so that their end tags are dropped too; past `kMostTracked`
// open elements even that stops (a closing tag then finds no partner and is dropped).
class OpenElements
{
public:
    explicit OpenElements(int maxDepth) : m_maxDepth(maxDepth) {}

    void open(QString &out, const QString &name)
    {
        if (m_stack.size() >= kMostTracked)
            return;
        const bool written = m_written < m_maxDepth;
        if (written) {
            out += QStringLiteral("<%1>").arg(name);
            ++m_written;
        }
        m_stack.append({name, written});
    }

    // Closes the innermost open element of that name and every element inside it.
    void close(QString &out, const QString &name)
    {
        for (qsizetype k = m_stack.size() - 1; k >= 0; --k) {
            if (m_stack.at(k).name != name)
                continue;
            while (m_stack.size() > k)
                popInto(out);
            return;
        }
    }

    void closeAll(QString &out)
    {
        while (!m_stack.isEmpty())
            popInto(out);
    }

private:
    static constexpr qsizetype kMostTracked = 256;
    struct Element
    {
        QString name;
        bool written;
    };

    void popInto(QString &out)
    {
        const Element e = m_stack.takeLast();
        if (e.written) {
            out += QStringLiteral("</%1>").arg(e.name);
            --m_written;
        }
    }

    QList<Element> m_stack;
    int m_maxDepth;
    int m_written = 0;
};

} // namespace

QString HtmlAllowList::sanitize(const QString &html)
{
    return sanitize(html, Limits());
}

QString HtmlAllowList::sanitize(const QString &source, const Limits &limits)
{
    static const QRegularExpression tagName(QStringLiteral("^<\\s*(/?)\\s*([A-Za-z][A-Za-z0-9]*)"));
    const bool longer = source.size() > limits.maxInput;
    const QStringView html = QStringView(source).left(limits.maxInput);
    QString out;
    out.reserve(qMin(html.size(), limits.maxOutput) + 64);
    OpenElements open(limits.maxDepth);
    int budget = limits.maxText;
    bool cut = longer;
    QString skipUntil; // inside a dropped element: its name
    int skipDepth = 0;
    qsizetype i = 0;
    // End tags alone add nothing a reader sees: they never count as text cut off at the bound
    // (else a description reduced once would be cut, with a "…", when reduced again).
    static const QRegularExpression onlyEndTags(QStringLiteral("^(?:<\\s*/\\s*[A-Za-z][A-Za-z0-9]*\\s*>)*$"));
    bool onlyEndTagsLeft = false; // known once the bound is reached
    while (i < html.size()) {
        if (out.size() >= limits.maxOutput && !onlyEndTagsLeft) {
            onlyEndTagsLeft = onlyEndTags.match(html.mid(i).toString()).hasMatch();
            if (!onlyEndTagsLeft) {
                cut = true;
                break;
            }
        }
        const qsizetype lt = html.indexOf(u'<', i);
        const qsizetype textEnd = lt < 0 ? html.size() : lt;
        if (skipUntil.isEmpty() && !appendText(out, html.mid(i, textEnd - i), &budget, limits.maxOutput)) {
            cut = true;
            break;
        }
        if (lt < 0)
            break;
        if (html.mid(lt, 4) == QLatin1String("<!--")) {
            const qsizetype close = html.indexOf(QLatin1String("-->"), lt + 4);
            i = close < 0 ? html.size() : close + 3;
            continue;
        }
        const qsizetype gt = tagEnd(html, lt);
        if (gt < 0) {
            // An unclosed "<" is text, not markup; unless the source was cut short here.
            if (skipUntil.isEmpty() && !longer && !appendText(out, html.mid(lt), &budget, limits.maxOutput))
                cut = true;
            break;
        }
        const QStringView tag = html.mid(lt, gt - lt + 1);
        i = gt + 1;
        const QRegularExpressionMatch m = tagName.match(tag);
        if (!m.hasMatch())
            continue; // "<!doctype>", "<?xml?>", "< >": dropped
        const bool closing = !m.capturedView(1).isEmpty();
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
            if (!closing && !selfClosing) {
                skipUntil = name;
                skipDepth = 1;
            }
            continue;
        }
        if (!keptElements().contains(name))
            continue;
        if (name == QLatin1String("br")) {
            out += QLatin1String("<br>");
            continue;
        }
        if (closing)
            open.close(out, name);
        else if (!selfClosing)
            open.open(out, name);
    }
    if (cut)
        out += QChar(0x2026);
    open.closeAll(out);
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
