// The offline search of a stored book: the searchable form of words and the index of a book's
// words in reading order.
#include "core/layout/PageLayouter.h"
#include "core/layout/ReadingOrder.h"
#include "core/search/BookTextIndex.h"
#include "core/search/SearchText.h"
#include "support/ParagraphWords.h"

#include <QTest>

using namespace pagora::core;
using pagora::test::paragraph;

namespace {

// Three pages of two lines each, with words placed for the tests below: درباره and حساب meet at a
// line break on page 0, the number 12 stands in Persian digits on page 1 and in Latin ones on page
// 2, and a verb is written with a non-joiner on page 1 and a similar one without it on page 2.
// Changing a word here changes the pages the tests expect.
BookTextIndex book()
{
    return BookTextIndex({
        BookTextIndex::indexPage(0, paragraph({{QStringLiteral("این"), QStringLiteral("کتاب"), QStringLiteral("درباره")},
                                               {QStringLiteral("حساب"), QStringLiteral("دیفرانسیل"), QStringLiteral("است،")}})),
        BookTextIndex::indexPage(1, paragraph({{QStringLiteral("شما"), QStringLiteral("می\u200cخواهید"), QStringLiteral("بدانید")},
                                               {QStringLiteral("فصل"), QStringLiteral("۱۲"), QStringLiteral("کجاست")}})),
        BookTextIndex::indexPage(2, paragraph({{QStringLiteral("او"), QStringLiteral("میخواهد"), QStringLiteral("صفحهٔ")},
                                               {QStringLiteral("12"), QStringLiteral("را"), QStringLiteral("ببیند")}})),
    });
}

// Keeps the order of the hits and any repeated page, so comparing the list also checks that pages
// come in ascending order and once each.
QList<int> pagesOf(const QList<PageHits> &hits)
{
    QList<int> pages;
    for (const PageHits &h : hits)
        pages.append(h.pageIndex);
    return pages;
}

QStringList wordsOf(const PageHits &hits)
{
    QStringList words;
    for (const IndexedWord &w : hits.words)
        words.append(w.str);
    return words;
}

} // namespace

class TestBookTextIndex : public QObject
{
    Q_OBJECT

private slots:
    // Each row isolates one or two differences in writing that must not keep a query from finding
    // a word.
    void normalize_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("expected");
        QTest::newRow("arabic kaf") << QStringLiteral("كتاب") << QStringLiteral("کتاب");
        // The blank between the words disappears too, so a query has to be split into words before
        // it is normalized.
        QTest::newRow("arabic yeh and alef maksura") << QStringLiteral("علي موسى") << QStringLiteral("علیموسی");
        // The non-joiner is removed and not turned into a blank, so the two halves stay one word.
        QTest::newRow("zero-width non-joiner") << QStringLiteral("می\u200cخواهم") << QStringLiteral("میخواهم");
        QTest::newRow("persian digits") << QStringLiteral("۱۲") << QStringLiteral("12");
        QTest::newRow("arabic-indic digits") << QStringLiteral("١٢") << QStringLiteral("12");
        QTest::newRow("diacritics") << QStringLiteral("کِتابٌ") << QStringLiteral("کتاب");
        QTest::newRow("tatweel") << QStringLiteral("کتـــاب") << QStringLiteral("کتاب");
        QTest::newRow("hamza on alef") << QStringLiteral("أثر") << QStringLiteral("اثر");
        QTest::newRow("heh with yeh above") << QStringLiteral("خانۀ") << QStringLiteral("خانه");
        QTest::newRow("punctuation") << QStringLiteral("«کتاب»،") << QStringLiteral("کتاب");
        QTest::newRow("latin case") << QStringLiteral("Matrix.") << QStringLiteral("matrix");
        // These are the position-dependent shapes of the letters. They have to become ordinary
        // letters first, and the Arabic kaf that results must then become the Persian one.
        QTest::newRow("presentation forms") << QStringLiteral("\uFEDB\uFE98\uFE8E\uFE8F") << QStringLiteral("کتاب");
        // Nothing is left of a lone comma, so callers must be ready for an empty result.
        QTest::newRow("punctuation alone") << QStringLiteral("،") << QString();
    }

    void normalize()
    {
        QFETCH(QString, word);
        QFETCH(QString, expected);
        QCOMPARE(SearchText::normalize(word), expected);
    }

    void queryTokens_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("spaces") << QStringLiteral("   ") << QStringList();
        QTest::newRow("tab and non-breaking space") << QStringLiteral("\t\u00a0") << QStringList();
        // The non-joiner is not white space and survives the splitting; it vanishes only when
        // normalized, so empty tokens have to be dropped after that step.
        QTest::newRow("non-joiner alone") << QStringLiteral(" \u200c ") << QStringList();
        // Runs of blanks give no empty tokens, and the Arabic yeh typed in the second word comes
        // back as the Persian one.
        QTest::newRow("two words") << QStringLiteral("  حساب   ديفرانسيل ") << QStringList{QStringLiteral("حساب"), QStringLiteral("دیفرانسیل")};
    }

    void queryTokens()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        QCOMPARE(SearchText::queryTokens(query), expected);
    }

    void readingOrderIsTheLayoutsOrder()
    {
        // Two columns: the right column is read down first, then the left one.
        QList<LayoutSourceWord> words;
        // The words go in line by line, as R0, L0, R1, L1, R2, L2, so the expected order can only
        // come from their boxes.
        for (int l = 0; l < 3; ++l) {
            const double top = 0.1 + l * 0.05;
            words.append({QStringLiteral("R%1").arg(l), {0.7, top, 0.9, top + 0.03}, QStringLiteral("rtl")});
            words.append({QStringLiteral("L%1").arg(l), {0.1, top, 0.3, top + 0.03}, QStringLiteral("rtl")});
        }
        const QList<QList<LayoutSourceWord>> elements{words};
        QStringList order;
        QList<int> ids;
        for (const LayoutWord &w : ReadingOrder::pageWords(elements)) {
            order.append(w.str);
            ids.append(w.id);
        }
        QCOMPARE(order, (QStringList{QStringLiteral("R0"), QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("L0"),
                                     QStringLiteral("L1"), QStringLiteral("L2")}));
        // Numbering starts at 1 and follows the reading order, not the order of the source words.
        QCOMPARE(ids, (QList<int>{1, 2, 3, 4, 5, 6}));
        // The same numbering as the page's layout at any display size.
        const PageLayout layout = PageLayouter::runOcrDataComputations(elements, QSizeF(900, 1270));
        // The layout's readingOrder holds positions in its word list, so the first one has to be
        // looked up there.
        QCOMPARE(layout.words.at(layout.readingOrder.first()).str, QStringLiteral("R0"));
    }

    void phraseAcrossALineBreak()
    {
        const QList<PageHits> hits = book().search(QStringLiteral("درباره حساب"));
        // The phrase ends one line and begins the next, so the search has to run over the words of
        // the page and not line by line.
        QCOMPARE(pagesOf(hits), QList<int>{0});
        QCOMPARE(wordsOf(hits.first()), (QStringList{QStringLiteral("درباره"), QStringLiteral("حساب")}));
        // A phrase counts as one match however many words it has, while the preview marks each of
        // its words separately.
        QCOMPARE(hits.first().matches, 1);
        QVERIFY(hits.first().preview.contains(QStringLiteral("<em>درباره</em> <em>حساب</em>")));
        // The words keep their boxes and numbering, for marking them on the page.
        QCOMPARE(hits.first().words.first().id, 3);
        // درباره is the third word of page 0 and حساب the fourth, counted from 1 across the line
        // break.
        QCOMPARE(hits.first().words.last().id, 4);
        QVERIFY(hits.first().words.first().x1 > hits.first().words.first().x0);
        // Words out of order are no phrase.
        QVERIFY(book().search(QStringLiteral("حساب درباره")).isEmpty());
    }

    // Both spellings in a row must find the same pages, whichever of them the book itself uses.
    void sameResults_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QList<int>>("pages");
        QTest::newRow("arabic letters") << QStringLiteral("كتاب") << QStringLiteral("کتاب") << QList<int>{0};
        QTest::newRow("zero-width non-joiner") << QStringLiteral("می\u200cخواهید") << QStringLiteral("میخواهید") << QList<int>{1};
        // Page 2 stores the word without a non-joiner. Page 1 is not found, because its verb has
        // one more letter before the last and does not begin with this query.
        QTest::newRow("joined and unjoined in the book") << QStringLiteral("می\u200cخواهد") << QStringLiteral("میخواهد") << QList<int>{2};
        QTest::newRow("digits") << QStringLiteral("۱۲") << QStringLiteral("12") << QList<int>{1, 2};
        QTest::newRow("punctuation in the book") << QStringLiteral("است") << QStringLiteral("است،") << QList<int>{0};
    }

    void sameResults()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QList<int>, pages);
        const BookTextIndex index = book();
        QCOMPARE(pagesOf(index.search(a)), pages);
        QCOMPARE(pagesOf(index.search(b)), pages);
    }

    void lastWordMayBeUnfinished()
    {
        // The query is a beginning of دیفرانسیل, so results can appear while the user is still
        // typing.
        QCOMPARE(pagesOf(book().search(QStringLiteral("دیفران"))), QList<int>{0});
        QCOMPARE(pagesOf(book().search(QStringLiteral("حساب دیف"))), QList<int>{0});
        // Only the last word: an unfinished first word is no match.
        QVERIFY(book().search(QStringLiteral("حسا دیفرانسیل")).isEmpty());
    }

    void blankQueryFindsNothing_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("empty") << QString();
        QTest::newRow("spaces") << QStringLiteral("    ");
        // This query is not empty as typed but normalizes to no tokens. An empty token taken as an
        // unfinished last word would be the beginning of every word and match the whole book.
        QTest::newRow("punctuation") << QStringLiteral(" ، . ");
    }

    void blankQueryFindsNothing()
    {
        QFETCH(QString, query);
        QVERIFY(book().search(query).isEmpty());
    }

    void matchesAreCapped()
    {
        QList<IndexedPage> pages;
        // Ten pages with three equal words offer 30 matches. As 7 is no multiple of 3, the limit
        // has to stop within a page, as in 3 + 3 + 1, and has to count over all pages together.
        for (int p = 0; p < 10; ++p)
            pages.append(BookTextIndex::indexPage(p, paragraph({{QStringLiteral("و"), QStringLiteral("و"), QStringLiteral("و")}})));
        const BookTextIndex index(pages);
        int matches = 0;
        for (const PageHits &h : index.search(QStringLiteral("و"), 7))
            matches += h.matches;
        QCOMPARE(matches, 7);
    }

    void storedFormReadsBack()
    {
        const BookTextIndex index = book();
        const QByteArray bytes = index.toBytes();
        // Unreadable input gives an empty optional, so the result has to be checked before it is
        // used.
        const std::optional<BookTextIndex> back = BookTextIndex::fromBytes(bytes);
        QVERIFY(back);
        QCOMPARE(back->pages(), index.pages());
        // Searching the copy shows that it works as an index after reading, beyond having equal
        // pages.
        QCOMPARE(pagesOf(back->search(QStringLiteral("۱۲"))), (QList<int>{1, 2}));
        // Damaged or foreign bytes are no index.
        QVERIFY(!BookTextIndex::fromBytes(bytes.left(bytes.size() - 3)));
        QVERIFY(!BookTextIndex::fromBytes(QByteArray("not an index")));
        // No bytes at all are refused as well, and do not count as the index of a book without
        // words.
        QVERIFY(!BookTextIndex::fromBytes(QByteArray()));
    }
};

QTEST_MAIN(TestBookTextIndex)
#include "tst_book_text_index.moc"
