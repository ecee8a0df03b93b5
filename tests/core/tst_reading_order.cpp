#include "core/layout/LineLayout.h"
#include "core/layout/PageLayouter.h"
#include "core/layout/ReadingOrder.h"

#include <QTest>

using namespace pagora::core;

namespace {

using Page = QList<QList<LayoutSourceWord>>;

// Word widths of a line, in page fractions; a word's text names it.
struct Cell
{
    QString str;
    double width = 0.06;
    QString dir = QStringLiteral("rtl");
    double drop = 0;   // how far its box sits below the line's (small words off the baseline)
    double height = 0; // its own height when not the line's
};

// One line of words set right to left from `right`, ordinary word spaces between them.
QList<LayoutSourceWord> line(double right, double top, const QList<Cell> &cells, double lineHeight = 0.02,
                             double space = 0.006)
{
    QList<LayoutSourceWord> out;
    double x = right;
    for (const Cell &c : cells) {
        const double height = c.height > 0 ? c.height : lineHeight;
        out.append({c.str, {x - c.width, top + c.drop, x, top + c.drop + height}, c.dir});
        x -= c.width + space;
    }
    return out;
}

// A column of full lines with text "<prefix><line>.<word>", word widths varying so that spaces
// never line up from one line to the next.
QList<LayoutSourceWord> column(const QString &prefix, double right, double width, double top, int lines,
                               double pitch = 0.03)
{
    QList<LayoutSourceWord> out;
    for (int l = 0; l < lines; ++l) {
        QList<Cell> cells;
        double left = width;
        for (int k = 0; left > 0; ++k) {
            double w = 0.035 + 0.011 * ((l * 7 + k * 3) % 5);
            if (left - w < 0.04)
                w = left; // the last word ends the line at the column's edge
            cells.append({QStringLiteral("%1%2.%3").arg(prefix).arg(l).arg(k), w});
            left -= w + 0.006;
        }
        out += line(right, top + l * pitch, cells);
    }
    return out;
}

QStringList texts(const QList<LayoutWord> &words)
{
    QStringList out;
    for (const LayoutWord &w : words)
        out.append(w.str);
    return out;
}

// The words of a column as it is read: line by line, each right to left.
QStringList columnOrder(const QList<LayoutSourceWord> &words)
{
    QStringList out;
    for (const LayoutSourceWord &w : words)
        out.append(w.str);
    return out;
}

QStringList layoutOrder(const Page &page)
{
    const PageLayout layout = PageLayouter::runOcrDataComputations(page, QSizeF(1, 1));
    QStringList out;
    for (const int i : layout.readingOrder)
        out.append(layout.words.at(i).str);
    return out;
}

} // namespace

class TestReadingOrder : public QObject
{
    Q_OBJECT

private slots:
    void columnsAcrossANarrowGutter_data()
    {
        QTest::addColumn<double>("gutter");
        // About 20 and 40 px on a page 1700 px wide: narrower than the layout's column gap.
        QTest::newRow("20 px") << 0.012;
        QTest::newRow("40 px") << 0.024;
        QTest::newRow("120 px") << 0.07;
    }

    void columnsAcrossANarrowGutter()
    {
        QFETCH(double, gutter);
        const double width = (0.8 - gutter) / 2;
        const QList<LayoutSourceWord> right = column(QStringLiteral("R"), 0.9, width, 0.1, 4);
        const QList<LayoutSourceWord> left = column(QStringLiteral("L"), 0.1 + width, width, 0.1, 4);
        // One element for the whole page, the OCR engine's lines across both columns.
        QList<LayoutSourceWord> mixed;
        for (int l = 0; l < 4; ++l) {
            for (const LayoutSourceWord &w : right + left) {
                if (qFuzzyCompare(w.boundary.at(1), 0.1 + l * 0.03))
                    mixed.append(w);
            }
        }
        const Page page{mixed};
        const QStringList expected = columnOrder(right) + columnOrder(left);
        QCOMPARE(texts(ReadingOrder::pageWords(page)), expected);
        if (gutter < LineLayout::kColumnGap)
            QVERIFY(layoutOrder(page) != expected); // what the line layout alone reads
    }

    void headingAboveTwoColumns_data()
    {
        QTest::addColumn<double>("spaceBelowHeading");
        QTest::newRow("set apart") << 0.03;
        QTest::newRow("ordinary line spacing") << 0.01;
    }

    void headingAboveTwoColumns()
    {
        QFETCH(double, spaceBelowHeading);
        const QList<LayoutSourceWord> heading =
            line(0.62, 0.06, {{QStringLiteral("H0"), 0.08}, {QStringLiteral("H1"), 0.1}, {QStringLiteral("H2"), 0.06}}, 0.025);
        const double top = 0.085 + spaceBelowHeading;
        // The left column's lines sit half a line lower than the right one's (a paragraph break
        // higher up), so its lines and the right column's overlap each other.
        const QList<LayoutSourceWord> right = column(QStringLiteral("R"), 0.9, 0.36, top, 3);
        const QList<LayoutSourceWord> left = column(QStringLiteral("L"), 0.46, 0.36, top + 0.012, 3);
        const Page page{heading, left, right};
        const QStringList expected = columnOrder(heading) + columnOrder(right) + columnOrder(left);
        QCOMPARE(texts(ReadingOrder::pageWords(page)), expected);
        QVERIFY(layoutOrder(page) != expected);
    }

    void smallWordOffTheBaselineStaysInItsLine()
    {
        // "و" is short and sits low: its box overlaps its line's by less than the layout asks.
        const Page page{line(0.9, 0.1,
                             {{QStringLiteral("علم")}, {QStringLiteral("و"), 0.012, QStringLiteral("rtl"), 0.015, 0.014},
                              {QStringLiteral("فن")}, {QStringLiteral("را")}},
                             0.025)
                        + line(0.9, 0.135, {{QStringLiteral("با")}, {QStringLiteral("هم")}}, 0.025)};
        const QStringList expected{QStringLiteral("علم"), QStringLiteral("و"), QStringLiteral("فن"), QStringLiteral("را"),
                                   QStringLiteral("با"), QStringLiteral("هم")};
        QCOMPARE(texts(ReadingOrder::pageWords(page)), expected);
        QVERIFY(layoutOrder(page) != expected);
    }

    void englishTermsKeepTheirOrderInAPersianLine()
    {
        const QString ltr = QStringLiteral("ltr");
        const Page page{line(0.9, 0.1,
                             {{QStringLiteral("روش")}, {QStringLiteral("descent"), 0.07, ltr}, {QStringLiteral("gradient"), 0.08, ltr},
                              {QStringLiteral("و")}, {QStringLiteral("(۱۲)"), 0.04}, {QStringLiteral("rate"), 0.04, ltr},
                              {QStringLiteral("2"), 0.01, ltr}, {QStringLiteral("است")}})};
        QCOMPARE(texts(ReadingOrder::pageWords(page)),
                 (QStringList{QStringLiteral("روش"), QStringLiteral("gradient"), QStringLiteral("descent"), QStringLiteral("و"),
                              QStringLiteral("(۱۲)"), QStringLiteral("rate"), QStringLiteral("2"), QStringLiteral("است")}));
    }

    void aLineOfEnglishNamesReadsInItsParagraphsDirection()
    {
        const QString ltr = QStringLiteral("ltr");
        // The middle line is mostly English, the paragraph Persian: the English run stands at the
        // line's right end and still reads before the Persian word on its left.
        const Page page{line(0.9, 0.1, {{QStringLiteral("این")}, {QStringLiteral("قانون")}, {QStringLiteral("به")}, {QStringLiteral("نام")}})
                        + line(0.9, 0.13, {{QStringLiteral("law"), 0.04, ltr}, {QStringLiteral("second"), 0.07, ltr},
                                           {QStringLiteral("Newton's"), 0.09, ltr}, {QStringLiteral("شناخته")}})
                        + line(0.9, 0.16, {{QStringLiteral("می‌شود")}, {QStringLiteral("و")}, {QStringLiteral("ساده")}, {QStringLiteral("است")}})};
        const QStringList order = texts(ReadingOrder::pageWords(page));
        QCOMPARE(order.mid(4, 4), (QStringList{QStringLiteral("Newton's"), QStringLiteral("second"), QStringLiteral("law"),
                                               QStringLiteral("شناخته")}));
        QCOMPARE(order.size(), 12);
    }

    void numberingIsTheLayouts()
    {
        const QList<LayoutSourceWord> right = column(QStringLiteral("R"), 0.9, 0.39, 0.1, 3);
        const QList<LayoutSourceWord> left = column(QStringLiteral("L"), 0.49, 0.39, 0.1, 3);
        const Page page{left, right};
        const PageLayout layout = PageLayouter::runOcrDataComputations(page, QSizeF(900, 1270));
        const QList<LayoutWord> words = ReadingOrder::pageWords(page);
        QCOMPARE(words.size(), layout.words.size());
        for (const LayoutWord &w : words) {
            const auto same = std::find_if(layout.words.cbegin(), layout.words.cend(), [&w](const LayoutWord &o) {
                return o.parNumber == w.parNumber && o.wordNumber == w.wordNumber;
            });
            QVERIFY(same != layout.words.cend());
            QCOMPARE(w.str, same->str);
            QCOMPARE(w.id, same->id);
            QCOMPARE(w.line, same->line);
            QCOMPARE(w.wordInLine, same->wordInLine);
        }
    }

    void oddBoxesGiveEveryWordOnce_data()
    {
        QTest::addColumn<QList<QList<double>>>("boxes");
        QTest::newRow("all in one place") << QList<QList<double>>(6, {0.2, 0.2, 0.3, 0.25});
        QTest::newRow("no height") << QList<QList<double>>{{0.8, 0.1, 0.9, 0.1}, {0.6, 0.1, 0.7, 0.1}, {0.1, 0.5, 0.2, 0.5}};
        QTest::newRow("edges swapped, off the page")
            << QList<QList<double>>{{0.9, 0.1, 0.8, 0.13}, {0.3, 0.15, 0.1, 0.12}, {-0.5, 2.0, 1.5, -1.0}, {0.5, 0.5, 0.5, 0.5}};
    }

    void oddBoxesGiveEveryWordOnce()
    {
        QFETCH(QList<QList<double>>, boxes);
        QList<LayoutSourceWord> words;
        for (qsizetype i = 0; i < boxes.size(); ++i)
            words.append({QString::number(i), boxes.at(i), QStringLiteral("rtl")});
        QStringList order = texts(ReadingOrder::pageWords({words}));
        QCOMPARE(order.size(), boxes.size());
        order.sort();
        for (qsizetype i = 0; i < boxes.size(); ++i)
            QCOMPARE(order.at(i), QString::number(i));
    }

    void emptyPage()
    {
        QVERIFY(ReadingOrder::pageWords({}).isEmpty());
        QVERIFY(ReadingOrder::pageWords({{}, {}}).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestReadingOrder)
#include "tst_reading_order.moc"
