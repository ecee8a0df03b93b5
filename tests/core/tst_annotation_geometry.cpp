/*
 * Checks how a range of words, given by paragraph and word numbers with both ends included, is
 * tested for membership, read from loosely typed properties and turned into rectangles over the
 * lines of a page. Small builders make the input, giving each word its edges both as fractions and
 * as pixels, so an edge at 0.60 must come out as 600. Slots ending in _data supply the rows for
 * the slot of the same name; the rectangle tests otherwise build their lines in place.
 */
#include "core/annotation/AnnotationGeometry.h"

#include <QTest>

using namespace pagora::core;

namespace {

// Page of 1000 x 1000 pixels so pixel and fraction values read alike.
AnnotationWord word(int par, int no, double x0, double x1, double y0 = 0.10, double y1 = 0.12)
{
    AnnotationWord w;
    w.parNumber = par;
    w.wordNumber = no;
    w.x0 = x0;
    w.x1 = x1;
    w.y0 = y0;
    w.y1 = y1;
    // The horizontal edges may come in either order: 0.70 and 0.79 give left 700 and width 90 both
    // ways. The top is taken from y0 as it stands, so callers pass the upper edge first.
    w.left = std::min(x0, x1) * 1000;
    w.width = std::abs(x1 - x0) * 1000;
    w.top = y0 * 1000;
    w.height = std::abs(y1 - y0) * 1000;
    return w;
}

// Counts all the words under one direction and leaves the other counter at its default, so the
// line is purely right-to-left or purely left-to-right.
AnnotationLine line(int number, QList<AnnotationWord> words, bool rtl = true)
{
    AnnotationLine l;
    l.line = number;
    l.words = words;
    (rtl ? l.rtls : l.ltrs) = static_cast<int>(words.size());
    return l;
}

// The arguments are start paragraph, start word, end paragraph, end word.
WordRange range(int sp, int sw, int ep, int ew)
{
    return WordRange{sp, sw, ep, ew};
}

} // namespace

class TestAnnotationGeometry : public QObject
{
    Q_OBJECT
private slots:
    // Word numbers matter only in the first and last paragraph of a range. Word 99 of paragraph 2
    // is inside 1:5 to 3:0 because the paragraph lies strictly between, while in paragraph 3 of a
    // range ending at 3:2 word 2 is the last one inside.
    void rangeContains_data()
    {
        QTest::addColumn<WordRange>("r");
        QTest::addColumn<int>("par");
        QTest::addColumn<int>("word");
        QTest::addColumn<bool>("inside");
        QTest::newRow("paragraph strictly between") << range(1, 5, 3, 0) << 2 << 99 << true;
        QTest::newRow("end paragraph up to end word") << range(1, 5, 3, 2) << 3 << 2 << true;
        QTest::newRow("end paragraph past end word") << range(1, 5, 3, 2) << 3 << 3 << false;
        QTest::newRow("start paragraph from start word") << range(1, 5, 3, 2) << 1 << 5 << true;
        QTest::newRow("start paragraph before start word") << range(1, 5, 3, 2) << 1 << 4 << false;
        // When the range starts and ends in one paragraph both word limits apply together, so 2:3
        // to 2:6 takes 4 and refuses 2 and 7.
        QTest::newRow("one paragraph inside") << range(2, 3, 2, 6) << 2 << 4 << true;
        QTest::newRow("one paragraph before") << range(2, 3, 2, 6) << 2 << 2 << false;
        QTest::newRow("one paragraph after") << range(2, 3, 2, 6) << 2 << 7 << false;
        QTest::newRow("single word itself") << range(4, 7, 4, 7) << 4 << 7 << true;
        QTest::newRow("single word neighbour") << range(4, 7, 4, 7) << 4 << 8 << false;
        QTest::newRow("paragraph before range") << range(1, 0, 3, 0) << 0 << 0 << false;
        QTest::newRow("paragraph after range") << range(1, 0, 3, 0) << 4 << 0 << false;
    }
    void rangeContains()
    {
        QFETCH(WordRange, r);
        QFETCH(int, par);
        QFETCH(int, word);
        QFETCH(bool, inside);
        QCOMPARE(r.contains(par, word), inside);
    }

    void rangeFromProperties_data()
    {
        QTest::addColumn<QVariant>("properties");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("endWord");
        const QVariantMap start{{"paragraph", 1}, {"word", 2}};
        const QVariantMap end{{"paragraph", 3}, {"word", 4}};
        QTest::newRow("ints") << QVariant(QVariantMap{{"start", start}, {"end", end}}) << true << 4;
        // Numbers that went through JSON can arrive as doubles, so 5.0 has to be read as word 5.
        QTest::newRow("json doubles")
            << QVariant(QVariantMap{{"start", QVariantMap{{"paragraph", 1.0}, {"word", 2.0}}},
                                    {"end", QVariantMap{{"paragraph", 3.0}, {"word", 5.0}}}})
            << true << 5;
        // Empty lists and empty objects carry no range and must be refused; reading the absent
        // numbers as zeros would mark the first word of the page.
        QTest::newRow("bookmark lists")
            << QVariant(QVariantMap{{"start", QVariantList{}}, {"end", QVariantList{}}}) << false << 0;
        QTest::newRow("note empty objects")
            << QVariant(QVariantMap{{"start", QVariantMap{}}, {"end", QVariantMap{}}}) << false << 0;
        // A number held as text is refused, although a QVariant could convert "4" to an integer.
        QTest::newRow("text word")
            << QVariant(QVariantMap{{"start", start}, {"end", QVariantMap{{"paragraph", 3}, {"word", "4"}}}})
            << false << 0;
        QTest::newRow("not a map") << QVariant(QStringLiteral("x")) << false << 0;
    }
    void rangeFromProperties()
    {
        QFETCH(QVariant, properties);
        QFETCH(bool, ok);
        QFETCH(int, endWord);
        WordRange r;
        QCOMPARE(WordRange::fromProperties(properties, &r), ok);
        // The rows that fail carry 0 only as a filler; the end word is compared after a successful
        // read alone.
        if (ok)
            QCOMPARE(r.endWord, endWord);
    }

    void twoLinesGiveOneRectangleEach()
    {
        // Line 1: words 0..2 of paragraph 0, right to left; the second word is taller.
        const QList<AnnotationLine> lines{
            line(1, {word(0, 0, 0.80, 0.90), word(0, 1, 0.70, 0.79, 0.09, 0.13), word(0, 2, 0.60, 0.69)}),
            line(2, {word(0, 3, 0.50, 0.90, 0.20, 0.22), word(0, 4, 0.30, 0.49, 0.20, 0.22)}),
        };
        // The range takes words 1 and 2 from the first line and word 3 from the second. The first
        // rectangle therefore runs from 0.60 to 0.79, which is 600 to 790, and the small gap
        // between its two words does not split it.
        const auto rects = AnnotationGeometry::rectangles(lines, range(0, 1, 0, 3));
        QCOMPARE(rects.size(), 2);
        QCOMPARE(rects[0].line, 1);
        QCOMPARE(rects[0].left, 600.0);
        QCOMPARE(rects[0].right, 790.0);
        QCOMPARE(rects[0].width, 190.0);
        // Top and bottom come from the taller word 1, at 0.09 and 0.13, so one rectangle covers
        // the full height of all its words.
        QCOMPARE(rects[0].top, 90.0);
        QCOMPARE(rects[0].bottom, 130.0);
        QCOMPARE(rects[0].height, 40.0);
        QCOMPARE(rects[0].dir, QStringLiteral("rtl"));
        QCOMPARE(rects[1].line, 2);
        // Word 4 lies past the end of the range, so the rectangle stops at the left edge of word
        // 3.
        QCOMPARE(rects[1].left, 500.0);
        QCOMPARE(rects[1].width, 400.0);
        QCOMPARE(rects[1].top, 200.0);
        QVERIFY(qFuzzyCompare(rects[1].height, 20.0));
        QCOMPARE(rects[1].paragraph, 0);
    }

    // A gap of 0.03 of the page width still joins two words and 0.04 splits them, in both
    // directions, so a change of the limit beyond these two values shows up here.
    void gapSplitsRectangles_data()
    {
        QTest::addColumn<double>("gap");
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<int>("count");
        QTest::newRow("rtl 0.04 splits") << 0.04 << true << 2;
        QTest::newRow("rtl 0.03 joins") << 0.03 << true << 1;
        QTest::newRow("ltr 0.04 splits") << 0.04 << false << 2;
        QTest::newRow("ltr 0.03 joins") << 0.03 << false << 1;
    }
    void gapSplitsRectangles()
    {
        QFETCH(double, gap);
        QFETCH(bool, rtl);
        QFETCH(int, count);
        AnnotationLine l;
        if (rtl) {
            // Right to left: the next word's right edge sits `gap` left of the previous word's left edge.
            l = line(1, {word(0, 0, 0.80, 0.90), word(0, 1, 0.70 - gap, 0.80 - gap)}, true);
        } else {
            // The mirror image for left to right: with a gap of 0.04 the second word starts at
            // 0.24, after the first one ended at 0.20.
            l = line(1, {word(0, 0, 0.10, 0.20), word(0, 1, 0.20 + gap, 0.30 + gap)}, false);
        }
        const auto rects = AnnotationGeometry::rectangles({l}, range(0, 0, 0, 1));
        QCOMPARE(rects.size(), count);
        for (const auto &r : rects) {
            QCOMPARE(r.top, 100.0);
            QCOMPARE(r.dir, rtl ? QStringLiteral("rtl") : QStringLiteral("ltr"));
        }
        // A joined rectangle covers both words, each 0.1 wide, and the gap between them: 0.03
        // gives 230 pixels.
        if (count == 1)
            QVERIFY(qFuzzyCompare(rects[0].width, (0.2 + gap) * 1000));
    }

    void oneWordRange()
    {
        const QList<AnnotationLine> lines{
            line(1, {word(0, 0, 0.80, 0.90), word(0, 1, 0.70, 0.79), word(0, 2, 0.60, 0.69)})};
        // Start and end are the same word, so the neighbours on both sides stay out and only 0.70
        // to 0.79 is covered.
        const auto rects = AnnotationGeometry::rectangles(lines, range(0, 1, 0, 1));
        QCOMPARE(rects.size(), 1);
        QCOMPARE(rects[0].left, 700.0);
        QVERIFY(qFuzzyCompare(rects[0].right, 790.0));
    }

    void rangeOffPageGivesNothing()
    {
        const QList<AnnotationLine> lines{line(1, {word(0, 0, 0.80, 0.90)})};
        // The page holds paragraph 0 only, so a range over paragraphs 3 and 4 meets no word; a
        // page without lines likewise gives an empty list.
        QVERIFY(AnnotationGeometry::rectangles(lines, range(3, 0, 4, 2)).isEmpty());
        QVERIFY(AnnotationGeometry::rectangles({}, range(0, 0, 0, 0)).isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestAnnotationGeometry)
#include "tst_annotation_geometry.moc"
