/*
 * Checks which word and line lie under a point of a page, and when two word boxes count as the
 * same word. The sample page goes through the real layouter, so a hit holds indexes into that
 * layout's words and lines and only makes sense together with it. Points are in page units, while
 * the boxes compared for sameness are in page fractions.
 */
#include "core/layout/PageLayouter.h"
#include "core/layout/WordHitTest.h"

#include <QTest>

using namespace pagora::core;

namespace {

// Two lines on a 1000 × 1000 page:
//   line 1: "A" 600..700 × 100..120, "B" 400..580 × 100..120
//   line 2: "C" 600..700 × 200..220
PageLayout samplePage()
{
    // Boundaries are fractions of the page, left, top, right, bottom; the size of 1000 turns 0.6
    // into 600. Moving a word here also moves the points in findTarget_data.
    const QList<QList<LayoutSourceWord>> elements{
        {{"A", {0.6, 0.1, 0.7, 0.12}, "rtl"}, {"B", {0.4, 0.1, 0.58, 0.12}, "rtl"}},
        {{"C", {0.6, 0.2, 0.7, 0.22}, "rtl"}},
    };
    return PageLayouter::runOcrDataComputations(elements, QSizeF(1000, 1000));
}

} // namespace

class TestWordHit : public QObject
{
    Q_OBJECT

private slots:
    void findTarget_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QString>("word");
        // The line's own number, which starts at 1, not its index in the layout; -1 stands for no
        // hit.
        QTest::addColumn<int>("line");
        QTest::newRow("inside A") << QPointF(650, 110) << "A" << 1;
        // The edges belong to the word, on the right and at the bottom too.
        QTest::newRow("right edge of A") << QPointF(700, 110) << "A" << 1;
        QTest::newRow("bottom edge of A") << QPointF(650, 120) << "A" << 1;
        QTest::newRow("top-left corner of A") << QPointF(600, 100) << "A" << 1;
        QTest::newRow("inside B") << QPointF(500, 105) << "B" << 1;
        QTest::newRow("inside C") << QPointF(610, 215) << "C" << 2;
        // There is no tolerance around a word: 0.01 beyond the edge already misses.
        QTest::newRow("just right of A") << QPointF(700.01, 110) << "" << -1;
        QTest::newRow("just below A") << QPointF(650, 120.01) << "" << -1;
        // A point between lines is not drawn to the nearest word.
        QTest::newRow("between lines") << QPointF(650, 150) << "" << -1;
    }
    void findTarget()
    {
        QFETCH(QPointF, point);
        QFETCH(QString, word);
        QFETCH(int, line);
        const PageLayout layout = samplePage();
        const WordHitTest::Hit hit = WordHitTest::findTargetWordIfExists(layout, point);
        QCOMPARE(hit.found(), !word.isEmpty());
        // A miss ends here, since its line index of -1 must not reach the lookups below. Its map
        // has no usable "word" or "line" entry, which is how a reader of the map can tell.
        if (word.isEmpty()) {
            QCOMPARE(hit.line, -1);
            const QVariantMap map = hit.toVariantMap(layout);
            QVERIFY(!map.value("word").isValid());
            QVERIFY(!map.value("line").isValid());
            return;
        }
        QCOMPARE(layout.words.at(hit.word).str, word);
        // The index from the hit is looked up first, then the number stored in that line is
        // compared.
        QCOMPARE(layout.lines.at(hit.line).line, line);
        const QVariantMap map = hit.toVariantMap(layout);
        QCOMPARE(map.value("word").toMap().value("str").toString(), word);
        QCOMPARE(map.value("line").toMap().value("line").toInt(), line);
    }

    void emptyPageHasNoTarget()
    {
        const WordHitTest::Hit hit = WordHitTest::findTargetWordIfExists(PageLayout{}, QPointF(1, 1));
        QVERIFY(!hit.found());
        QCOMPARE(hit.line, -1);
    }

    void sameWords_data()
    {
        QTest::addColumn<QList<double>>("a");
        QTest::addColumn<QList<double>>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("equal") << QList<double>{0.1, 0.1, 0.2, 0.2} << QList<double>{0.1, 0.1, 0.2, 0.2} << true;
        // One box inside the other is enough, whichever of the two is the larger.
        QTest::newRow("a holds b") << QList<double>{0.1, 0.1, 0.3, 0.3} << QList<double>{0.15, 0.15, 0.2, 0.2} << true;
        QTest::newRow("b holds a") << QList<double>{0.15, 0.15, 0.2, 0.2} << QList<double>{0.1, 0.1, 0.3, 0.3} << true;
        // Swapped left and right edges still describe the same box.
        QTest::newRow("x reversed") << QList<double>{0.2, 0.1, 0.1, 0.2} << QList<double>{0.1, 0.1, 0.2, 0.2} << true;
        // The boxes share 0.15..0.2 both ways, but neither holds the other, so overlap alone does
        // not make them the same.
        QTest::newRow("partial overlap") << QList<double>{0.1, 0.1, 0.2, 0.2} << QList<double>{0.15, 0.15, 0.25, 0.25} << false;
        QTest::newRow("apart") << QList<double>{0.1, 0.1, 0.2, 0.2} << QList<double>{0.5, 0.5, 0.6, 0.6} << false;
    }
    void sameWords()
    {
        QFETCH(QList<double>, a);
        QFETCH(QList<double>, b);
        QFETCH(bool, same);
        // Each row gives four numbers per box, so both optionals hold a value and may be
        // dereferenced.
        QCOMPARE(WordHitTest::areWordsTheSame(*WordBox::fromBoundary(a), *WordBox::fromBoundary(b)), same);
    }

    void shortBoundaryIsNoBox()
    {
        // Fewer than four numbers give no box, while a fifth does no harm.
        QVERIFY(!WordBox::fromBoundary({0.1, 0.2, 0.3}).has_value());
        QVERIFY(WordBox::fromBoundary({0.1, 0.2, 0.3, 0.4, 0.5}).has_value());
    }
};

QTEST_APPLESS_MAIN(TestWordHit)
#include "tst_wordhit.moc"
