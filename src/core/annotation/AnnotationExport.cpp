/*
 * Writes a book's annotations as Markdown or JSON. Both writers first pass the list through
 * inPageOrder, which sorts its own copy and leaves the caller's list as it was. The Markdown
 * writer collects blocks and joins them at the end; the JSON writer builds one object per
 * annotation. markedText works on its own and finds the words a range covers on a page, along with
 * the index of the first.
 */
#include "core/annotation/AnnotationExport.h"

#include "core/PersianDigits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace pagora::core {

namespace {

const QString kHighlight = QStringLiteral("highlight");
const QString kUnderline = QStringLiteral("underline");
const QString kShape = QStringLiteral("shape");
const QString kBookmark = QStringLiteral("bookmark");

// Sort rank of a kind within its page. Types not named here rank with the marked text.
int kindRank(const QString &type)
{
    if (type == kBookmark)
        return 0;
    if (type == kShape)
        return 2;
    return 1;
}

QString kindText(const QString &type)
{
    if (type == kHighlight)
        return QStringLiteral("هایلایت");
    if (type == kUnderline)
        return QStringLiteral("زیرخط");
    if (type == kShape)
        return QStringLiteral("یادداشت آزاد");
    if (type == kBookmark)
        return QStringLiteral("نشانهٔ صفحه");
    // A type without a label is shown under its raw name.
    return type;
}

// Characters that Markdown would read as markup are written as themselves.
QString escaped(const QString &text)
{
    // The backslash belongs to the set too; otherwise one already in the text would combine with
    // the character after it.
    static const QString special = QStringLiteral("\\`*_[]<>#|");
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (special.contains(c))
            out.append(QLatin1Char('\\'));
        out.append(c);
    }
    return out;
}

// Lines of a note kept as lines (a Markdown hard break between them).
QString noteLines(const QString &note)
{
    QStringList lines = note.split(QLatin1Char('\n'));
    // Trimming also removes the carriage return that a CRLF line end leaves behind after the
    // split. Escaping goes line by line, before the hard breaks are added.
    for (QString &line : lines)
        line = escaped(line.trimmed());
    return lines.join(QStringLiteral("  \n"));
}

// Uses the same "paragraph" and "word" keys that WordRange::fromProperties reads.
QJsonObject rangeEnd(int paragraph, int word)
{
    return QJsonObject{{QStringLiteral("paragraph"), paragraph}, {QStringLiteral("word"), word}};
}

} // namespace

// Scans the whole page and tests each word by itself, so the covered words need not be adjacent in
// the list. The position reported is an index into pageWords, not a word number.
QString AnnotationExport::markedText(const QList<LayoutWord> &pageWords, const WordRange &range, int *first)
{
    QStringList words;
    int firstAt = -1;
    for (int i = 0; i < pageWords.size(); ++i) {
        const LayoutWord &w = pageWords.at(i);
        if (!range.contains(w.parNumber, w.wordNumber))
            continue;
        if (firstAt < 0)
            firstAt = i;
        words.append(w.str);
    }
    // Written even when nothing matched, so the caller never keeps a stale value.
    if (first)
        *first = firstAt;
    return words.join(QLatin1Char(' '));
}

QList<ExportedAnnotation> AnnotationExport::inPageOrder(QList<ExportedAnnotation> annotations)
{
    std::stable_sort(annotations.begin(), annotations.end(), [](const ExportedAnnotation &a, const ExportedAnnotation &b) {
        if (a.pageIndex != b.pageIndex)
            return a.pageIndex < b.pageIndex;
        // Kind is compared before position because positions differ in unit: a word index such as
        // 12 for marked text, a pin height such as 0.4 for free notes.
        if (kindRank(a.type) != kindRank(b.type))
            return kindRank(a.type) < kindRank(b.type);
        if (a.position != b.position)
            return a.position < b.position;
        // The token settles ties independently of the incoming order; entries with equal tokens as
        // well keep their given order through the stable sort.
        return a.token < b.token;
    });
    return annotations;
}

QString AnnotationExport::markdown(const ExportedBook &book, const QList<ExportedAnnotation> &annotations)
{
    QStringList blocks;
    blocks.append(QStringLiteral("# ") + escaped(book.title));
    if (!book.authors.isEmpty())
        blocks.append(escaped(book.authors.join(QStringLiteral("، "))));
    // No page index is expected to be -1, so the first annotation opens a page heading.
    int page = -1;
    for (const ExportedAnnotation &a : inPageOrder(annotations)) {
        if (a.pageIndex != page) {
            page = a.pageIndex;
            // Page indexes count from 0 and headings from 1: index 11 is headed "۱۲".
            blocks.append(QStringLiteral("## صفحهٔ ") + replaceFarsiNumber(QString::number(page + 1)));
        }
        if (a.range)
            blocks.append(QStringLiteral("> ") + escaped(a.text));
        QStringList about{kindText(a.type)};
        // A bookmark's colour is left out here, whereas the JSON output keeps it.
        if (!a.color.isEmpty() && a.type != kBookmark)
            about.append(QStringLiteral("رنگ ") + a.color);
        if (a.pending)
            about.append(QStringLiteral("در انتظار ارسال"));
        blocks.append(about.join(QStringLiteral(" · ")));
        if (!a.note.isEmpty())
            blocks.append(QStringLiteral("یادداشت: ") + noteLines(a.note));
    }
    // Markdown needs the blank line between blocks; with a single line break they would run
    // together into one paragraph.
    return blocks.join(QStringLiteral("\n\n")) + QLatin1Char('\n');
}

QByteArray AnnotationExport::json(const ExportedBook &book, const QList<ExportedAnnotation> &annotations)
{
    QJsonArray list;
    for (const ExportedAnnotation &a : inPageOrder(annotations)) {
        // These keys are present for every annotation. The ones added below are left out when
        // there is no value, so a reader has to test for them.
        QJsonObject o{{QStringLiteral("type"), a.type},
                      {QStringLiteral("token"), a.token},
                      {QStringLiteral("page_index"), a.pageIndex},
                      {QStringLiteral("page"), a.pageIndex + 1},
                      {QStringLiteral("pending"), a.pending}};
        if (!a.color.isEmpty())
            o.insert(QStringLiteral("color"), a.color);
        if (!a.note.isEmpty())
            o.insert(QStringLiteral("note"), a.note);
        if (a.range) {
            o.insert(QStringLiteral("text"), a.text);
            o.insert(QStringLiteral("start"), rangeEnd(a.range->startParagraph, a.range->startWord));
            o.insert(QStringLiteral("end"), rangeEnd(a.range->endParagraph, a.range->endWord));
        }
        if (a.point)
            o.insert(QStringLiteral("point"), QJsonObject{{QStringLiteral("x"), a.point->x()}, {QStringLiteral("y"), a.point->y()}});
        list.append(o);
    }
    QJsonArray authors;
    for (const QString &author : book.authors)
        authors.append(author);
    // QJsonObject keeps its keys sorted, so "annotations" comes out before "book" whatever the
    // order here.
    const QJsonObject root{{QStringLiteral("book"), QJsonObject{{QStringLiteral("token"), book.token},
                                                                {QStringLiteral("title"), book.title},
                                                                {QStringLiteral("authors"), authors}}},
                           {QStringLiteral("annotations"), list}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace pagora::core
