/*
 * Checks two independent steps of showing search answers. One turns a preview with em marks into
 * plain text, hit ranges and segments, three views that must agree with each other; the other
 * gathers hits by page while keeping the order of the answer.
 */
#include "core/search/SearchGrouping.h"
#include "core/search/SearchPreview.h"

#include <QTest>

using namespace pagora::core;

using Segments = QList<SearchPreview::Segment>;

class TestSearchMarkup : public QObject
{
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("preview");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("hits");
        QTest::addColumn<bool>("leadingPlain");
        // Pieces around the marks lose their outer blanks and are each followed by one space,
        // which is why the expected text ends in a blank.
        QTest::newRow("one hit in the middle")
            << "در این <em>کتاب</em> آمده است" << "در این کتاب آمده است " << QStringList{"کتاب"} << true;
        QTest::newRow("starts with em")
            << "<em>Qt</em> framework" << "Qt framework " << QStringList{"Qt"} << false;
        QTest::newRow("two hits")
            << "a <em> x </em> b <em>y</em>" << "a x b y " << QStringList{"x", "y"} << true;
        QTest::newRow("no markup") << "plain text" << "plain text" << QStringList{} << true;
        // The malformed tag costs everything up to the next whole one: "x" and "b" both disappear,
        // while "y" and "c" survive.
        QTest::newRow("broken piece skipped")
            << "a <em x</em> b <em>y</em> c" << "a y c " << QStringList{"y"} << true;
        QTest::newRow("unclosed em keeps its word") << "a <em>z" << "a z " << QStringList{"z"} << true;
        // There is no first segment here, so leadingPlain is false although nothing is
        // highlighted.
        QTest::newRow("empty") << "" << "" << QStringList{} << false;
    }
    void parse()
    {
        QFETCH(QString, preview);
        QFETCH(QString, text);
        QFETCH(QStringList, hits);
        QFETCH(bool, leadingPlain);
        const SearchPreview p = SearchPreview::parse(preview);
        QCOMPARE(p.text, text);
        QStringList found;
        // Ranges count in the plain text, not in the marked-up preview, and must cover the bare
        // word without the space after it.
        for (const auto &r : p.hits)
            found << p.text.mid(r.start, r.length);
        QCOMPARE(found, hits);
        QCOMPARE(!p.segments.isEmpty() && !p.segments.first().hit, leadingPlain);
        QString joined;
        for (const auto &s : p.segments)
            joined += s.text;
        // The segments have to add up to the same text the ranges point into, or the two views
        // would highlight different places.
        QCOMPARE(joined, p.text);
    }

    void groupsByPage_data()
    {
        QTest::addColumn<QList<int>>("pages");
        QTest::addColumn<QList<int>>("groupPages");
        QTest::addColumn<QList<int>>("groupSizes");
        QTest::newRow("two hits on page 4") << QList<int>{4, 4} << QList<int>{4} << QList<int>{2};
        // Page 9 keeps the place of its first hit and takes in hits 0 and 2; the groups are not
        // sorted by page number.
        QTest::newRow("answer order kept") << QList<int>{9, 2, 9, 5} << QList<int>{9, 2, 5} << QList<int>{2, 1, 1};
        QTest::newRow("none") << QList<int>{} << QList<int>{} << QList<int>{};
    }
    void groupsByPage()
    {
        QFETCH(QList<int>, pages);
        QFETCH(QList<int>, groupPages);
        QFETCH(QList<int>, groupSizes);
        QList<SearchHit> hits;
        // Each preview is named after its hit's position, so the index stored first in a group
        // tells which preview that group must show.
        for (int i = 0; i < pages.size(); ++i)
            hits.append({pages[i], QStringLiteral("p%1").arg(i)});
        const auto groups = SearchGrouping::byPage(hits);
        QList<int> gp, gs;
        for (const auto &g : groups) {
            gp << g.pageIndex;
            gs << static_cast<int>(g.hits.size());
            // The preview of a page is its first hit's.
            QCOMPARE(g.preview, QStringLiteral("p%1").arg(g.hits.first()));
        }
        QCOMPARE(gp, groupPages);
        QCOMPARE(gs, groupSizes);
    }
};

QTEST_APPLESS_MAIN(TestSearchMarkup)
#include "tst_search_markup.moc"
