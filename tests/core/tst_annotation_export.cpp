// Export of a book's highlights, underlines, notes and bookmarks to Markdown and JSON, compared
// with the expected files in tests/fixtures/export.
#include "core/annotation/AnnotationExport.h"
#include "core/layout/ReadingOrder.h"
#include "support/ParagraphWords.h"

#include <QFile>
#include <QJsonDocument>
#include <QTest>

using namespace pagora::core;
using pagora::test::paragraph;

namespace {

QByteArray fixture(const QString &name)
{
    QFile file(qEnvironmentVariable("PAGORA_FIXTURES_DIR") + QStringLiteral("/export/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

ExportedAnnotation marked(const QString &type, const QString &token, const QString &color, int page,
                          const QList<LayoutWord> &words, WordRange range, const QString &note = {})
{
    ExportedAnnotation a;
    a.type = type;
    a.token = token;
    a.color = color;
    a.note = note;
    a.pageIndex = page;
    a.range = range;
    int first = -1;
    a.text = AnnotationExport::markedText(words, range, &first);
    a.position = first;
    return a;
}

// Two highlights (one pending, one across a line break), an underline with a two-line note, a
// free note and a bookmark not yet accepted, in no particular order.
QList<ExportedAnnotation> annotations()
{
    const QList<LayoutWord> first = ReadingOrder::pageWords(paragraph({{QStringLiteral("مقدمه"), QStringLiteral("کتاب")}}));
    const QList<LayoutWord> third = ReadingOrder::pageWords(paragraph(
        {{QStringLiteral("حد"), QStringLiteral("تابع"), QStringLiteral("در"), QStringLiteral("نقطه")},
         {QStringLiteral("برابر"), QStringLiteral("مقدار"), QStringLiteral("آن"), QStringLiteral("است.")}}));
    ExportedAnnotation note;
    note.type = QStringLiteral("shape");
    note.token = QStringLiteral("n-1");
    note.color = QStringLiteral("#ffcc00");
    note.note = QStringLiteral("این را دوباره بخوان");
    note.pageIndex = 2;
    note.point = QPointF(0.5, 0.7);
    note.position = 0.7;
    ExportedAnnotation bookmark;
    bookmark.type = QStringLiteral("bookmark");
    bookmark.pageIndex = 4;
    bookmark.pending = true;
    ExportedAnnotation pending = marked(QStringLiteral("highlight"), QStringLiteral("731204"), QStringLiteral("#4ea1e4"), 0,
                                        first, {0, 1, 0, 1});
    pending.pending = true;
    return {note,
            marked(QStringLiteral("highlight"), QStringLiteral("h-1"), QStringLiteral("#ffcc00"), 2, third, {0, 2, 0, 4},
                   QStringLiteral("تعریف پیوستگی")),
            bookmark,
            marked(QStringLiteral("underline"), QStringLiteral("u-1"), QStringLiteral("#e53935"), 2, third, {0, 0, 0, 1},
                   QStringLiteral("خط اول\nخط دوم")),
            pending};
}

ExportedBook book()
{
    return {QStringLiteral("pgb01calculus"), QStringLiteral("حساب دیفرانسیل و انتگرال"),
            {QStringLiteral("مهرداد صالحی"), QStringLiteral("نسرین کاویانی")}};
}

} // namespace

class TestAnnotationExport : public QObject
{
    Q_OBJECT

private slots:
    void markdownAsExpected()
    {
        const QByteArray expected = fixture(QStringLiteral("annotations.md"));
        QVERIFY(!expected.isEmpty());
        QCOMPARE(AnnotationExport::markdown(book(), annotations()), QString::fromUtf8(expected));
    }

    void jsonAsExpected()
    {
        const QJsonDocument expected = QJsonDocument::fromJson(fixture(QStringLiteral("annotations.json")));
        QVERIFY(expected.isObject());
        const QJsonDocument written = QJsonDocument::fromJson(AnnotationExport::json(book(), annotations()));
        QCOMPARE(written, expected);
    }

    void markedTextIsTheRangeInReadingOrder()
    {
        // Two columns, read right column first, whatever the order of the words in the document.
        QList<LayoutSourceWord> left;
        QList<LayoutSourceWord> right;
        for (int l = 0; l < 2; ++l) {
            const double top = 0.1 + l * 0.05;
            right.append({QStringLiteral("راست%1").arg(l), {0.7, top, 0.9, top + 0.03}, QStringLiteral("rtl")});
            left.append({QStringLiteral("چپ%1").arg(l), {0.1, top, 0.3, top + 0.03}, QStringLiteral("rtl")});
        }
        // The left column's element comes first in the document.
        const QList<LayoutWord> words = ReadingOrder::pageWords({left, right});
        QCOMPARE(words.first().str, QStringLiteral("راست0"));
        // From the left column's second word (element 0, word 1) to the right column's first
        // (element 1, word 0): in the document's order the left word comes first, in reading
        // order the right one does.
        int first = -1;
        QCOMPARE(AnnotationExport::markedText(words, WordRange{0, 1, 1, 0}, &first), QStringLiteral("راست0 چپ1"));
        QCOMPARE(words.at(first).str, QStringLiteral("راست0"));
        QCOMPARE(AnnotationExport::markedText(words, WordRange{3, 0, 3, 5}, &first), QString());
        QCOMPARE(first, -1);
    }

    void markdownKeepsMarkupCharactersAsText()
    {
        ExportedAnnotation a;
        a.type = QStringLiteral("shape");
        a.token = QStringLiteral("n");
        a.note = QStringLiteral("# not a heading *nor* [a link]");
        const QString markdown = AnnotationExport::markdown({QString(), QStringLiteral("*کتاب*"), {}}, {a});
        QVERIFY(markdown.startsWith(QStringLiteral("# \\*کتاب\\*\n")));
        QVERIFY(markdown.contains(QStringLiteral("یادداشت: \\# not a heading \\*nor\\* \\[a link\\]")));
    }
};

QTEST_MAIN(TestAnnotationExport)
#include "tst_annotation_export.moc"
