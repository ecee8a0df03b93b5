/*
 * Checks how word boxes from a page become ordered lines: words are gathered into lines by
 * vertical overlap, sorted by reading direction, cut into columns at wide gaps, and then numbered.
 * Most tests build words with word(), run the whole computation through layOut(), and compare
 * compact strings from linesText() and lineOrigins(). Input boxes are fractions of the page, while
 * the page size only matters for the pixel fields. The words in a layout keep their input order,
 * so words.at(i) still refers to the i-th word passed in, and reading order has to be taken from
 * the ids, the lines or readingOrder.
 */
#include "core/layout/LineLayout.h"
#include "core/layout/PageLayouter.h"

#include <QTest>

using namespace pagora::core;

namespace {

using Words = QList<LayoutWord>;

// Builds one word box from page fractions, right to left unless told otherwise. The word number is
// only a start value, which layOut() replaces with the list position.
LayoutWord word(const QString &text, double x0, double y0, double x1, double y1,
                const QString &dir = QStringLiteral("rtl"))
{
    LayoutWord w;
    w.str = text;
    w.x0 = x0;
    w.y0 = y0;
    w.x1 = x1;
    w.y1 = y1;
    w.dir = dir;
    w.wordNumber = 0;
    return w;
}

// Runs the whole computation on one paragraph. The words are copied first because each one gets a
// paragraph and word number, the latter equal to its index.
PageLayout layOut(const Words &words, QSizeF size = QSizeF(1000, 1000))
{
    Words numbered = words;
    for (int i = 0; i < numbered.size(); ++i) {
        numbered[i].parNumber = 0;
        numbered[i].wordNumber = i;
    }
    return PageLayouter::runOcrDataComputations(numbered, size);
}

// "A B|C": the page lines in reading order, words in reading order.
QString linesText(const PageLayout &layout)
{
    QStringList lines;
    for (int i = 0; i < layout.lines.size(); ++i) {
        QStringList words;
        // lineWords() takes the zero-based position in the list, not the line number, which starts
        // at 1.
        for (const LayoutWord &w : layout.lineWords(i))
            words << w.str;
        lines << words.join(QLatin1Char(' '));
    }
    return lines.join(QLatin1Char('|'));
}

// "originalLine.col" of each page line in reading order.
QString lineOrigins(const PageLayout &layout)
{
    QStringList out;
    for (const PageLine &l : layout.lines)
        out << QStringLiteral("%1.%2").arg(l.originalLine).arg(l.col);
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestLayout : public QObject
{
    Q_OBJECT

private slots:
    // These rows pin the limit for joining a line. In the first one the word covers 0.10 to 0.14,
    // so it shares 0.04 of the line's 0.10 height; that is 0.4, and the limit itself still joins.
    void overlapRule_data()
    {
        QTest::addColumn<double>("y0");
        QTest::addColumn<double>("y1");
        QTest::addColumn<bool>("sameLine");
        // The line spans 0.10 .. 0.20.
        QTest::newRow("ratio 0.4 joins") << 0.10 << 0.14 << true;
        QTest::newRow("ratio 0.39 starts a new line") << 0.10 << 0.139 << false;
        QTest::newRow("full overlap") << 0.11 << 0.19 << true;
        // Touching edges share no height, so a word starting at 0.20 is not part of a line ending
        // there.
        QTest::newRow("below") << 0.20 << 0.30 << false;
        QTest::newRow("ratio 0.4 from below") << 0.16 << 0.20 << true;
    }
    void overlapRule()
    {
        QFETCH(double, y0);
        QFETCH(double, y1);
        QFETCH(bool, sameLine);
        QCOMPARE(LineLayout::isSameLine(y0, y1, 0.10, 0.20), sameLine);
        // B ends 0.05 left of A, too little for a column cut, so only the vertical rule decides
        // between one line and two.
        const PageLayout layout = layOut({word("A", 0.5, 0.10, 0.9, 0.20), word("B", 0.1, y0, 0.45, y1)});
        // Separate one-column lines are read by their bottom edge.
        const QString separate = y1 < 0.20 ? QStringLiteral("B|A") : QStringLiteral("A|B");
        // When they stay apart, B ending at 0.139 is read before A ending at 0.20, while B ending
        // at 0.30 comes after it.
        QCOMPARE(linesText(layout), sameLine ? QStringLiteral("A B") : separate);
    }

    void zeroHeightNeverMatches()
    {
        // With no height on either side the ratio is 0 / 0, which is NaN. Comparisons with NaN are
        // false, so even two identical flat boxes do not match.
        QVERIFY(std::isnan(LineLayout::overlapRatio(0.5, 0.5, 0.5, 0.5)));
        QVERIFY(!LineLayout::isSameLine(0.5, 0.5, 0.5, 0.5));
        // Each flat word is a line of its own, and none is duplicated by the later passes.
        const PageLayout layout = layOut({word("A", 0.6, 0.5, 0.9, 0.5), word("B", 0.1, 0.5, 0.5, 0.5)});
        QCOMPARE(layout.lines.size(), 2);
        QCOMPARE(layout.readingOrder.size(), 2);
    }

    void columnSplit_data()
    {
        QTest::addColumn<double>("gap");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("origins");
        // A (rightmost), B, then C whose right edge is `gap` left of B's left edge (0.60).
        QTest::newRow("gap 0.1 splits") << 0.10 << "A B|C" << "1.1 1.2";
        // Together with the 0.1 row this pins the cut: a gap of 0.085 must still count as word
        // spacing.
        QTest::newRow("gap 0.085 stays") << 0.085 << "A B C" << "1.1";
        QTest::newRow("gap 0.08 stays") << 0.08 << "A B C" << "1.1";
        QTest::newRow("gap 0.3 splits") << 0.30 << "A B|C" << "1.1 1.2";
    }
    void columnSplit()
    {
        QFETCH(double, gap);
        QFETCH(QString, expected);
        QFETCH(QString, origins);
        // C moves left as the gap grows: a gap of 0.10 puts its right edge at 0.50, one of 0.30 at
        // 0.30.
        const double cRight = 0.60 - gap;
        // Listed out of order on purpose: the line sorts them right to left.
        const PageLayout layout = layOut({word("C", cRight - 0.1, 0.1, cRight, 0.12),
                                          word("A", 0.80, 0.1, 0.9, 0.12),
                                          word("B", 0.60, 0.1, 0.78, 0.12)});
        QCOMPARE(linesText(layout), expected);
        QCOMPARE(lineOrigins(layout), origins);
        // The page line's "right" is its first word's x1 and "left" its last word's x0.
        QCOMPARE(layout.lines.first().right, 0.9);
        // In an uncut line C is last, so for a gap of 0.08 the left edge is 0.42; after a cut the
        // first line ends with B at 0.60.
        QCOMPARE(layout.lines.first().left, expected.startsWith("A B C") ? cRight - 0.1 : 0.60);
    }

    void readingOrderOfColumnGroups()
    {
        // Two two-column lines, then a one-column line.
        const PageLayout layout = layOut({
            word("R1", 0.70, 0.10, 0.90, 0.12), word("L1", 0.10, 0.10, 0.30, 0.12),
            word("R2", 0.70, 0.15, 0.90, 0.17), word("L2", 0.10, 0.15, 0.30, 0.17),
            word("W", 0.10, 0.20, 0.90, 0.22),
        });
        // Neighbouring two-column lines form a group whose right column is read to its end before
        // the left one starts. The one-column line W closes the group and follows it.
        QCOMPARE(linesText(layout), QStringLiteral("R1|R2|L1|L2|W"));
        QCOMPARE(lineOrigins(layout), QStringLiteral("1.1 2.1 1.2 2.2 3.1"));
        for (int i = 0; i < layout.lines.size(); ++i)
            QCOMPARE(layout.lines.at(i).line, i + 1);
    }

    void groupsOrderColumnsByBottom()
    {
        // Within a group each column is read top to bottom, whatever order the lines came in.
        const PageLayout layout = layOut({
            word("R2", 0.70, 0.15, 0.90, 0.17), word("L2", 0.10, 0.15, 0.30, 0.17),
            word("R1", 0.70, 0.10, 0.90, 0.12), word("L1", 0.10, 0.10, 0.30, 0.12),
        });
        // The lower row comes first in the input, yet R1 with its bottom at 0.12 is read before R2
        // at 0.17, and the same holds on the left.
        QCOMPARE(linesText(layout), QStringLiteral("R1|R2|L1|L2"));
    }

    // The direction with more words decides how the whole line is sorted, so one word of the other
    // direction follows the rest.
    void directionMajority_data()
    {
        QTest::addColumn<QStringList>("dirs");
        QTest::addColumn<QString>("expected");
        QTest::newRow("all rtl") << QStringList{"rtl", "rtl", "rtl"} << "c b a";
        QTest::newRow("all ltr") << QStringList{"ltr", "ltr", "ltr"} << "a b c";
        QTest::newRow("tie reads right to left") << QStringList{"ltr", "rtl", ""} << "c b a";
        QTest::newRow("ltr majority") << QStringList{"ltr", "ltr", "rtl"} << "a b c";
        QTest::newRow("no dir counts rtl") << QStringList{"ltr", "", ""} << "c b a";
    }
    void directionMajority()
    {
        QFETCH(QStringList, dirs);
        QFETCH(QString, expected);
        // Ordinary word spacing (0.02), so no column cut in either direction.
        const PageLayout layout = layOut({word("a", 0.10, 0.1, 0.20, 0.12, dirs.at(0)),
                                          word("b", 0.22, 0.1, 0.32, 0.12, dirs.at(1)),
                                          word("c", 0.34, 0.1, 0.44, 0.12, dirs.at(2))});
        QCOMPARE(linesText(layout), expected);
        const PageLine &line = layout.lines.first();
        // A word without direction is counted as rtl, so the two counts always add up to the
        // number of words. The row ltr, rtl, empty gives 1 ltr and 2 rtl, and the line is read
        // from the right.
        QCOMPARE(line.rtls + line.ltrs, 3);
        QCOMPARE(line.ltrs, int(dirs.count("ltr")));
    }

    void leftToRightColumnGap()
    {
        // Left to right, a wide gap between facing edges still cuts the line.
        const PageLayout layout = layOut({word("a", 0.10, 0.1, 0.20, 0.12, "ltr"),
                                          word("b", 0.22, 0.1, 0.32, 0.12, "ltr"),
                                          word("c", 0.50, 0.1, 0.60, 0.12, "ltr")});
        // From b to c the facing edges are 0.50 - 0.32 = 0.18 apart, enough for a cut, while a and
        // b are only 0.02 apart.
        QCOMPARE(linesText(layout), QStringLiteral("a b|c"));
    }

    void tiesOrderByX0()
    {
        const PageLayout layout = layOut({word("short", 0.80, 0.1, 0.9, 0.12),
                                          word("long", 0.85, 0.1, 0.9, 0.12)});
        // Both words end at x1 0.9, so x0 decides: 0.85 lies further right than 0.80 and is read
        // first.
        QCOMPARE(linesText(layout), QStringLiteral("long short"));
    }

    void wordWithoutDirection()
    {
        // The word without direction is placed again in the last pass but stays single.
        const PageLayout layout = layOut({word("a", 0.70, 0.1, 0.80, 0.12, "ltr"),
                                          word("x", 0.60, 0.1, 0.68, 0.12, QString()),
                                          word("b", 0.50, 0.1, 0.58, 0.12, "ltr")});
        QCOMPARE(layout.lines.size(), 1);
        QCOMPARE(layout.lines.first().words.size(), 3);
        // The empty direction counts as rtl for x, but two ltr words outvote it, so the line runs
        // from the smallest x upwards: b, x, a.
        QCOMPARE(layout.lines.first().rtls, 1);
        QCOMPARE(layout.lines.first().ltrs, 2);
        QCOMPARE(linesText(layout), QStringLiteral("b x a"));
    }

    void grownLineTakesWordWithoutCopy()
    {
        // B first starts its own line; C then grows A's line so that B fits it on the second
        // pass. B moves there and is counted once.
        const PageLayout layout = layOut({word("A", 0.70, 0.10, 0.90, 0.20),
                                          word("B", 0.50, 0.19, 0.68, 0.30),
                                          word("C", 0.30, 0.12, 0.48, 0.29)});
        // A and B share only the strip from 0.19 to 0.20. Once C has stretched the line down to
        // 0.29, B shares 0.10 of its own 0.11 height and fits.
        QCOMPARE(linesText(layout), QStringLiteral("A B C"));
        // If B also stayed in the line it had started, it would appear twice here and the count
        // would be 4.
        QCOMPARE(layout.readingOrder.size(), 3);
        QCOMPARE(layout.words.at(1).id, 2);
        QCOMPARE(layout.words.at(2).id, 3);
    }

    // Calls the placing step by hand, one word at a time, to check what it reports. The order
    // matters, because the list of lines carries over from one call to the next.
    void placingReportsLines()
    {
        Words words{word("A", 0.5, 0.10, 0.9, 0.20), word("B", 0.1, 0.10, 0.4, 0.20),
                    word("Z", 0.1, 0.50, 0.4, 0.60)};
        QList<RawLine> lines;
        auto placed = LineLayout::findLineAndAddWord(words, 0, lines, LineLayout::Pass::First);
        QVERIFY(placed.created);
        // A line's own index starts at 1, whereas the lineIndex reported below is its zero-based
        // position in the list.
        QCOMPARE(lines.first().index, 1);
        placed = LineLayout::findLineAndAddWord(words, 1, lines, LineLayout::Pass::First);
        QCOMPARE(placed.lineIndex, 0);
        QVERIFY(placed.added);
        // Probing finds without changing anything.
        placed = LineLayout::findLineAndAddWord(words, 2, lines, LineLayout::Pass::First, true);
        // The last argument asks for a search only. Z overlaps no line, so the result is -1 and no
        // new line is made for it.
        QCOMPARE(placed.lineIndex, -1);
        QCOMPARE(lines.size(), 1);
        // Placing the same word again in a later pass does not add it twice.
        placed = LineLayout::findLineAndAddWord(words, 1, lines, LineLayout::Pass::Again);
        QVERIFY(!placed.added);
        QCOMPARE(lines.first().words.size(), 2);
        // The direction count must not grow either when a word is placed again, or repeated passes
        // would tilt the majority.
        QCOMPARE(lines.first().rtls, 2);
    }

    // A small gap to the previous word is closed by stretching the later word's x1 up to that
    // word's x0. Only gaps above 0 and below 0.05 count: with 0.03, B grows from 0.57 to 0.60,
    // while with 0.05 it stays at 0.55.
    void gapFilling_data()
    {
        QTest::addColumn<double>("gap");
        QTest::addColumn<double>("expectedX1");
        // The previous (right-hand) word's left edge is at 0.60.
        QTest::newRow("0.03 is closed") << 0.03 << 0.60;
        QTest::newRow("0.049 is closed") << 0.049 << 0.60;
        QTest::newRow("0.05 stays") << 0.05 << 0.55;
        QTest::newRow("0.07 stays") << 0.07 << 0.53;
        QTest::newRow("touching stays") << 0.0 << 0.60;
    }
    void gapFilling()
    {
        QFETCH(double, gap);
        QFETCH(double, expectedX1);
        const PageLayout layout = layOut({word("A", 0.60, 0.1, 0.70, 0.12),
                                          word("B", 0.40, 0.1, 0.60 - gap, 0.12)});
        // Even the widest gap here, 0.07, is below the column cut, so both words stay in one line
        // and have a neighbour to stretch to.
        QCOMPARE(layout.lines.size(), 1);
        QCOMPARE(layout.words.at(1).x1, expectedX1);
        // The first word in reading order has no predecessor, so its right edge must not move.
        QCOMPARE(layout.words.at(0).x1, 0.70);
        // The flag is expected in each row, so it does not depend on whether the gap was closed.
        QVERIFY(layout.words.at(1).whiteSpace);
        QVERIFY(!layout.words.at(1).selected);
    }

    void heightsSnapToLine()
    {
        const PageLayout layout = layOut({word("A", 0.60, 0.10, 0.70, 0.12),
                                          word("B", 0.40, 0.105, 0.58, 0.125)});
        // All words of a line take its smallest top and largest bottom: 0.10 comes from A and
        // 0.125 from B.
        for (const LayoutWord &w : layout.words) {
            QCOMPARE(w.y0, 0.10);
            QCOMPARE(w.y1, 0.125);
        }
    }

    void numbering()
    {
        const PageLayout layout = layOut({
            word("a1", 0.70, 0.10, 0.80, 0.12), word("a2", 0.55, 0.10, 0.68, 0.12),
            word("a3", 0.40, 0.10, 0.53, 0.12),
            word("b1", 0.70, 0.15, 0.80, 0.17), word("b2", 0.55, 0.15, 0.68, 0.17),
        });
        QCOMPARE(linesText(layout), QStringLiteral("a1 a2 a3|b1 b2"));
        QCOMPARE(layout.words.at(0).id, 1);
        QCOMPARE(layout.words.at(0).wordInLine, 1);
        QCOMPARE(layout.words.at(0).line, 1);
        QCOMPARE(layout.words.at(2).id, 3);
        QCOMPARE(layout.words.at(2).wordInLine, 3);
        // Ids run on across lines while wordInLine starts again at 1, so b1 is word 4 of the page
        // and word 1 of its line.
        QCOMPARE(layout.words.at(3).id, 4);
        QCOMPARE(layout.words.at(3).wordInLine, 1);
        QCOMPARE(layout.words.at(3).line, 2);
        QCOMPARE(layout.words.at(4).id, 5);
        QCOMPARE(layout.words.at(4).col, 1);
        // These entries start at 0, one below the ids of the same words.
        QCOMPARE(layout.readingOrder, (QList<int>{0, 1, 2, 3, 4}));
    }

    void pixelBoxes()
    {
        // Reversed x values still give a positive width from the smaller edge.
        const PageLayout layout = layOut({word("A", 0.70, 0.10, 0.60, 0.15)}, QSizeF(1000, 2000));
        const LayoutWord &w = layout.words.first();
        // Horizontal values scale with the page width and vertical ones with its height: left is
        // 0.60 × 1000 = 600, while top is 0.10 × 2000 = 200.
        QCOMPARE(w.left, 600.0);
        QCOMPARE(w.width, 100.0);
        QCOMPARE(w.top, 200.0);
        QCOMPARE(w.height, 100.0);
        const PageLine &line = layout.lines.first();
        QCOMPARE(line.leftX, 600.0);
        QCOMPARE(line.rightX, 700.0);
        QCOMPARE(line.topX, 200.0);
        // The line's pixel box holds edges, not sizes: the bottom is 0.15 × 2000 = 300, which
        // equals the word's top plus its height.
        QCOMPARE(line.bottomX, 300.0);
    }

    void elementsToWords()
    {
        // Each inner list is one source element. The second is empty and the third starts with a
        // boundary of two numbers, so both kinds of skipping are covered.
        const QList<QList<LayoutSourceWord>> elements{
            {{"a", {0.7, 0.1, 0.9, 0.12}, "rtl"}, {"b", {0.5, 0.1, 0.68, 0.12}, "rtl"}},
            {},
            {{"bad", {0.1, 0.2}, "rtl"}, {"c", {0.7, 0.2, 0.9, 0.22}, QString()}},
        };
        const QList<LayoutWord> words = PageLayouter::setWordsMaped(elements);
        QCOMPARE(words.size(), 3);
        QCOMPARE(words.at(0).parNumber, 0);
        QCOMPARE(words.at(1).wordNumber, 1);
        // The element without words does not count; the short boundary is left out but
        // the word after it keeps its place in the element.
        QCOMPARE(words.at(2).parNumber, 1);
        // The skipped word used up number 0, so c keeps number 1 although it is the only word left
        // from its element.
        QCOMPARE(words.at(2).wordNumber, 1);
        // sourceElement is the position in the input list with empty elements counted, so it
        // differs from parNumber (2 against 1) and is the one that leads back to the source.
        QCOMPARE(words.at(2).sourceElement, 2);
        const PageLayout layout = PageLayouter::runOcrDataComputations(elements, QSizeF(100, 100));
        QCOMPARE(linesText(layout), QStringLiteral("a b|c"));
    }

    // A page without words goes through the same steps and gives empty results, with no
    // placeholder line.
    void emptyPage()
    {
        const PageLayout layout = layOut({});
        QVERIFY(layout.lines.isEmpty());
        QVERIFY(layout.readingOrder.isEmpty());
        QVERIFY(layout.linesToVariantList().isEmpty());
    }

    void keyedForm()
    {
        const PageLayout layout = layOut({word("A", 0.6, 0.1, 0.7, 0.12)});
        const QVariantList lines = layout.linesToVariantList();
        QCOMPARE(lines.size(), 1);
        const QVariantMap line = lines.first().toMap();
        // The keys are part of the contract for readers of the variant form, so renaming one
        // breaks them without a compile error. A missing key is named in the failure message.
        for (const char *key : {"line", "originalLine", "col", "words", "top", "bottom", "left",
                                "right", "rtls", "ltrs", "leftX", "topX", "rightX", "bottomX"})
            QVERIFY2(line.contains(QLatin1String(key)), key);
        const QVariantMap w = line.value("words").toList().first().toMap();
        QCOMPARE(w.value("str").toString(), QStringLiteral("A"));
        QCOMPARE(w.value("id").toInt(), 1);
        // The box travels as one list of four numbers, the same form that source words have, and
        // not as four separate keys.
        QCOMPARE(w.value("boundary").toList().size(), 4);
        QCOMPARE(w.value("dir").toString(), QStringLiteral("rtl"));
    }
};

// The macro supplies a main() that runs the slots without an application object. The moc include
// after it is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_APPLESS_MAIN(TestLayout)
#include "tst_layout.moc"
