// Word boxes of generated pages: they cover exactly the drawn glyphs and give the reader's line
// layout (rows by vertical overlap, column split at wide gaps) the text's own reading order.
#include "core/layout/PageJson.h"
#include "core/layout/PageLayouter.h"
#include "core/layout/ReadingOrder.h"
#include "generator/BookCatalogue.h"
#include "generator/EbookJson.h"
#include "generator/BookComposer.h"
#include "generator/GuiSupport.h"
#include "generator/PageRenderer.h"
#include "generator/PageTypesetter.h"
#include "generator/SubjectText.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>

using namespace pagora::storegen;

namespace {

// One word flattened out of the page JSON. The box is in fractions of the page size, and type is
// that of the element holding the word, not of the word itself.
struct Word
{
    int id = 0;
    QString str;
    QString dir;
    QString type;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Keeps the order of the JSON, which the tests below take as the text order. An element without a
// "words" array, such as a figure, adds nothing.
QList<Word> wordsOf(const QJsonArray &elements)
{
    QList<Word> words;
    for (const QJsonValue &element : elements) {
        const QJsonObject object = element.toObject();
        for (const QJsonValue &value : object.value(QStringLiteral("words")).toArray()) {
            const QJsonObject w = value.toObject();
            const QJsonArray b = w.value(QStringLiteral("boundary")).toArray();
            words.append({w.value(QStringLiteral("id")).toInt(), w.value(QStringLiteral("str")).toString(),
                          w.value(QStringLiteral("dir")).toString(), object.value(QStringLiteral("type")).toString(),
                          b.at(0).toDouble(), b.at(1).toDouble(), b.at(2).toDouble(), b.at(3).toDouble()});
        }
    }
    return words;
}

// Rounds outwards, so a box never shrinks. On a page 1000 pixels wide, x0 = 0.1004 gives 100 - 1 =
// 99 and x1 = 0.2003 gives 201 + 1 = 202, both columns included. The result can reach past the
// page edge, so the caller has to clip it before touching pixels.
QRect pixelRect(const Word &w)
{
    const double W = PageTypesetter::kPageWidth;
    const double H = PageTypesetter::kPageHeight;
    // One pixel of slack for antialiased edges and the rounding of the fractions.
    return QRect(QPoint(int(std::floor(w.x0 * W)) - 1, int(std::floor(w.y0 * H)) - 1),
                 QPoint(int(std::ceil(w.x1 * W)) + 1, int(std::ceil(w.y1 * H)) + 1));
}

// Pale antialiased pixels at the rim of a glyph fall on the light side and do not count as ink.
bool isDark(QRgb pixel)
{
    return qGray(pixel) < 128;
}

// The reader's line building in brief: rows by a vertical overlap of at least 0.4, words ordered by
// the majority direction, column segments at gaps wider than 0.085, groups of rows with the same
// number of segments read column by column.
QList<int> readerOrder(const QList<Word> &words)
{
    // top and bottom grow as words join the row; rtl and ltr count the votes for its direction.
    struct Row { double top, bottom; QList<Word> words; int rtl = 0, ltr = 0; };
    QList<Row> rows;
    for (const Word &w : words) {
        bool placed = false;
        for (Row &row : rows) {
            // Shared height divided by joint height. A row at 0.10-0.13 and a word at 0.11-0.14
            // give 0.02 / 0.04 = 0.5, so the word joins and the row becomes 0.10-0.14. With no
            // overlap the value is zero or negative.
            const double ratio = (std::min(w.y1, row.bottom) - std::max(w.y0, row.top))
                / (std::max(w.y1, row.bottom) - std::min(w.y0, row.top));
            if (ratio >= 0.4) {
                row.top = std::min(row.top, w.y0);
                row.bottom = std::max(row.bottom, w.y1);
                row.words.append(w);
                (w.dir == QStringLiteral("ltr") ? row.ltr : row.rtl)++;
                placed = true;
                // The first row that fits takes the word, even if a later one would overlap it
                // more.
                break;
            }
        }
        // Rows stay in the order in which their first word arrived and are not sorted by height.
        // In a two-column page the words of the second column join the rows that the first column
        // opened.
        if (!placed)
            rows.append({w.y0, w.y1, {w}, w.dir == QStringLiteral("ltr") ? 0 : 1, w.dir == QStringLiteral("ltr") ? 1 : 0});
    }
    struct Segment { int col; double bottom; QList<Word> words; int rowSegments; };
    QList<QList<Segment>> perRow;
    for (Row &row : rows) {
        // A tie counts as right to left.
        const bool rtl = row.rtl >= row.ltr;
        // Words are taken from the side where reading starts, compared by right edge and then by
        // left edge. The sort is stable, so words with equal edges keep their text order.
        std::stable_sort(row.words.begin(), row.words.end(), [rtl](const Word &a, const Word &b) {
            if (a.x1 != b.x1)
                return rtl ? a.x1 > b.x1 : a.x1 < b.x1;
            return rtl ? a.x0 > b.x0 : a.x0 < b.x0;
        });
        QList<Segment> segments;
        double previousX0 = 0;
        for (qsizetype i = 0; i < row.words.size(); ++i) {
            const Word &w = row.words[i];
            // In a right-to-left row this is the gap between the right edge of this word and the
            // left edge of the one before. After a word at 0.80-0.90, one at 0.70-0.78 is 0.02
            // away and stays in the segment; the next at 0.30-0.45 is 0.25 away and opens column
            // 2.
            if (i == 0 || std::abs(w.x1 - previousX0) > 0.085)
                segments.append({int(segments.size()) + 1, 0, {}, 0});
            segments.last().words.append(w);
            segments.last().bottom = std::max(segments.last().bottom, w.y1);
            previousX0 = w.x0;
        }
        // The number of segments is known only once the whole row has been split, so it is filled
        // in afterwards.
        for (Segment &s : segments)
            s.rowSegments = int(segments.size());
        perRow.append(segments);
    }
    QList<int> order;
    for (qsizetype r = 0; r < perRow.size();) {
        QList<Segment> group;
        // first() is valid here because a row is created with a word in it, and the first word
        // opens a segment.
        const int count = perRow[r].first().rowSegments;
        // Only neighbouring rows are grouped. A heading row with one segment followed by three
        // rows with two gives a group of one segment and a group of six.
        while (r < perRow.size() && perRow[r].first().rowSegments == count)
            group += perRow[r++];
        // Column before height: the six segments of three two-column rows come out as column 1
        // from top to bottom, then column 2. Sorting by height first would jump across the gutter
        // on each line.
        std::stable_sort(group.begin(), group.end(), [](const Segment &a, const Segment &b) {
            return a.col != b.col ? a.col < b.col : a.bottom < b.bottom;
        });
        for (const Segment &s : group)
            for (const Word &w : s.words)
                order.append(w.id);
    }
    return order;
}

} // namespace

// The plans are composed once in initTestCase() and shared; each test then renders the pages it
// needs from them. Two kinds of check meet here: some compare word boxes with the pixels of the
// same rendering, others compare the order that a layout algorithm finds with the order in which
// the words were written.
class GeneratorLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wordBoxesCoverTheInk_data();
    void wordBoxesCoverTheInk();
    void readingOrderMatchesTheText_data();
    void readingOrderMatchesTheText();
    void readingOrderHoldsOnEveryPage();
    void clientLayoutReadsEveryPageInTextOrder();
    void readingOrderIsTheTextOrderOnEveryPage();
    void twoColumnRowsSplitAtTheGutter();
    void figurePageHasAFigureAndNoWords();
    void wordsCarryTheirDirection();
    void fullCatalogueHasALongBook();

private:
    int firstPage(const std::function<bool(const PagePlan &)> &accept) const;
    void addPageRows();

    // The two lists run in parallel: m_plans[i] is composed from m_books[i], and the same index
    // picks both when page JSON is built.
    QList<BookSpec> m_books;
    QList<BookPlan> m_plans;
};

// A failure here stops the whole run, since QtTest does not go on to the test functions when
// initTestCase() fails.
void GeneratorLayoutTest::initTestCase()
{
    QString error;
    QVERIFY2(GuiSupport::ensureReady(&error), qPrintable(error));
    m_books = BookCatalogue::books(true);
    // The data rows address books 0, 1 and 2 directly, so the count has to hold before they are
    // used.
    QCOMPARE(m_books.size(), 3);
    for (const BookSpec &spec : std::as_const(m_books))
        m_plans.append(BookComposer(spec, subjectText(spec.subjectKey)).compose());
}

// Searches the first book only. The returned index also serves as a position in its page list; -1
// means that no page was accepted.
int GeneratorLayoutTest::firstPage(const std::function<bool(const PagePlan &)> &accept) const
{
    for (const PagePlan &page : m_plans.first().pages)
        if (accept(page))
            return page.index;
    return -1;
}

// Shared by both data-driven tests. The single-column and two-column pages are searched for, so
// they may move when the text changes, while page 5 of book 1 and page 7 of book 2 are fixed and
// must exist. Figure pages do not belong here, because the ink test demands words.
void GeneratorLayoutTest::addPageRows()
{
    QTest::addColumn<int>("book");
    QTest::addColumn<int>("page");
    // Leaves out the title page at index 0 and asks for more than five fragments, so that the
    // sample is a well-filled page.
    const int singleColumn = firstPage([](const PagePlan &p) {
        return p.kind == PageKind::Text && !p.twoColumns && p.index > 0 && p.fragments.size() > 5;
    });
    const int twoColumns = firstPage([](const PagePlan &p) { return p.twoColumns; });
    // Greater than zero rejects the -1 of a failed search as well as the title page, which has its
    // own row.
    QVERIFY(singleColumn > 0);
    QVERIFY(twoColumns > 0);
    QTest::newRow("title page") << 0 << 0;
    QTest::newRow("single column") << 0 << singleColumn;
    QTest::newRow("two columns") << 0 << twoColumns;
    QTest::newRow("last page") << 0 << int(m_plans.first().pages.size() - 1);
    QTest::newRow("ocr book page 5") << 1 << 5;
    QTest::newRow("literature page 7") << 2 << 7;
}

void GeneratorLayoutTest::wordBoxesCoverTheInk_data()
{
    addPageRows();
}

// Checks both directions: each box must hold ink, and dark pixels must lie in some box. The first
// alone would miss undrawn boxes' opposite, a glyph without a box; the second alone would accept
// boxes on blank paper.
void GeneratorLayoutTest::wordBoxesCoverTheInk()
{
    QFETCH(int, book);
    QFETCH(int, page);
    const BookPlan &plan = m_plans.at(book);
    const RenderedPage rendered = PageRenderer::render(plan, plan.pages.at(page), 7);
    // The fixed 32-bit format is what allows the scan lines to be read as QRgb below.
    const QImage image = rendered.image.convertToFormat(QImage::Format_RGB32);
    const QList<Word> words = wordsOf(rendered.elements);
    QVERIFY(!words.isEmpty());

    // Used as a mask with one byte per pixel, where 1 means covered; the values are flags and not
    // grey levels.
    QImage covered(image.size(), QImage::Format_Grayscale8);
    covered.fill(0);
    for (const Word &w : words) {
        // Must come before the pixel loop and the overlap check, since both need boxes with a real
        // area.
        QVERIFY2(w.x0 < w.x1 && w.y0 < w.y1, qPrintable(w.str));
        // The slack pixel can lie outside the image for a word at the edge, and the loops write to
        // the mask without further bounds checks.
        const QRect r = pixelRect(w).intersected(image.rect());
        int dark = 0;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            uchar *mask = covered.scanLine(y);
            for (int x = r.left(); x <= r.right(); ++x) {
                dark += isDark(line[x]) ? 1 : 0;
                mask[x] = 1;
            }
        }
        // The limit is low so that a small mark still passes, while a box over blank paper does
        // not.
        QVERIFY2(dark >= 4, qPrintable(QStringLiteral("box of \"%1\" holds no ink").arg(w.str)));
    }

    int outside = 0;
    QPoint firstOutside;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        const uchar *mask = covered.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (isDark(line[x]) && !mask[x]) {
                // Counts all stray pixels but keeps the position of the first, which is enough to
                // find the glyph in the picture.
                if (outside++ == 0)
                    firstOutside = QPoint(x, y);
            }
        }
    }
    QVERIFY2(outside == 0, qPrintable(QStringLiteral("%1 dark pixels outside every word box, first at %2,%3")
                                          .arg(outside).arg(firstOutside.x()).arg(firstOutside.y())));

    // Distinct words do not sit on top of each other.
    for (qsizetype i = 0; i < words.size(); ++i) {
        for (qsizetype j = i + 1; j < words.size(); ++j) {
            const QRectF a(QPointF(words[i].x0, words[i].y0), QPointF(words[i].x1, words[i].y1));
            const QRectF b(QPointF(words[j].x0, words[j].y0), QPointF(words[j].x1, words[j].y1));
            const QRectF both = a.intersected(b);
            const double smaller = std::min(a.width() * a.height(), b.width() * b.height());
            // The shared area is measured against the smaller box, so a small word hidden in a
            // large one is caught. Boxes of 0.10 x 0.02 and 0.05 x 0.02 may share less than 0.3 x
            // 0.001 = 0.0003. Slight overlap between neighbouring boxes is allowed, and boxes that
            // do not touch give an area of 0.
            QVERIFY2(both.width() * both.height() < 0.3 * smaller,
                     qPrintable(words[i].str + QStringLiteral(" / ") + words[j].str));
        }
    }
}

void GeneratorLayoutTest::readingOrderMatchesTheText_data()
{
    addPageRows();
}

void GeneratorLayoutTest::readingOrderMatchesTheText()
{
    QFETCH(int, book);
    QFETCH(int, page);
    const BookPlan &plan = m_plans.at(book);
    const QList<Word> words = wordsOf(PageRenderer::render(plan, plan.pages.at(page), 7).elements);

    // Right-to-left words must come out in text order; an English run inside a Persian line is
    // read right to left as a block, which is the reader's own rule, so those words are left out.
    QList<int> expected;
    // The set filters the computed order down to the same words, so the left-out English words
    // cannot shift the comparison.
    QSet<int> rtl;
    for (const Word &w : words) {
        if (w.dir == QStringLiteral("rtl")) {
            expected.append(w.id);
            rtl.insert(w.id);
        }
    }
    QList<int> actual;
    for (int id : readerOrder(words))
        if (rtl.contains(id))
            actual.append(id);
    // Comparing whole lists also catches a word that was lost or placed twice.
    QCOMPARE(actual, expected);
}

// The same comparison as above over all pages of the three books. A page without words passes,
// since both lists are empty.
void GeneratorLayoutTest::readingOrderHoldsOnEveryPage()
{
    for (int book = 0; book < m_plans.size(); ++book) {
        for (const PagePlan &page : m_plans.at(book).pages) {
            QList<int> expected;
            QSet<int> rtl;
            const QList<Word> words = wordsOf(PageRenderer::render(m_plans.at(book), page, 7).elements);
            for (const Word &w : words) {
                if (w.dir == QStringLiteral("rtl")) {
                    expected.append(w.id);
                    rtl.insert(w.id);
                }
            }
            QList<int> actual;
            for (int id : readerOrder(words))
                if (rtl.contains(id))
                    actual.append(id);
            QVERIFY2(actual == expected, qPrintable(QStringLiteral("book %1 page %2").arg(book).arg(page.index)));
        }
    }
}

void GeneratorLayoutTest::clientLayoutReadsEveryPageInTextOrder()
{
    // The reader's own line layout, fed with the page exactly as the store serves it.
    int twoColumnLines = 0;
    for (int book = 0; book < m_plans.size(); ++book) {
        for (const PagePlan &page : m_plans.at(book).pages) {
            const RenderedPage rendered = PageRenderer::render(m_plans.at(book), page, 7);
            const QJsonObject json = EbookJson::page(m_books.at(book), page.index, rendered.elements);
            const QSizeF size(PageTypesetter::kPageWidth, PageTypesetter::kPageHeight);
            const pagora::core::PageLayout layout = pagora::core::PageLayouter::runOcrDataComputations(
                pagora::core::PageJson::elements(json), size);
            // Ties the decoded words to the renderer's own count, so a word lost on the way
            // through the JSON shows up before the order is compared.
            QCOMPARE(layout.words.size(), qsizetype(rendered.wordCount));
            QCOMPARE(layout.readingOrder.size(), layout.words.size());
            QList<int> expected;
            // Positions in layout.words stand for the text order, so the expected list is simply
            // the rising indexes of the right-to-left words.
            for (int i = 0; i < layout.words.size(); ++i)
                if (layout.words[i].dir == QStringLiteral("rtl"))
                    expected.append(i);
            QList<int> actual;
            for (int i : layout.readingOrder)
                if (layout.words[i].dir == QStringLiteral("rtl"))
                    actual.append(i);
            QVERIFY2(actual == expected, qPrintable(QStringLiteral("book %1 page %2").arg(book).arg(page.index)));
            // Counts words, not lines, that the layout put into column 2 on two-column pages. The
            // sum must end above zero, otherwise the order could have matched without a column
            // split ever being exercised.
            for (const pagora::core::LayoutWord &word : layout.words)
                twoColumnLines += page.twoColumns && word.col == 2 ? 1 : 0;
        }
    }
    QVERIFY(twoColumnLines > 0);
}

void GeneratorLayoutTest::readingOrderIsTheTextOrderOnEveryPage()
{
    // The client's reading order (what search, export and the screen reader read) gives every
    // word of every page, English runs included, in the order the text was written.
    for (int book = 0; book < m_plans.size(); ++book) {
        for (const PagePlan &page : m_plans.at(book).pages) {
            const RenderedPage rendered = PageRenderer::render(m_plans.at(book), page, 7);
            const QJsonObject json = EbookJson::page(m_books.at(book), page.index, rendered.elements);
            QStringList expected;
            QStringList actual;
            // The order given by setWordsMaped() is taken as the written order and compared,
            // string by string, with what ReadingOrder makes of the same elements.
            for (const pagora::core::LayoutWord &w : pagora::core::PageLayouter::setWordsMaped(pagora::core::PageJson::elements(json)))
                expected.append(w.str);
            for (const pagora::core::LayoutWord &w : pagora::core::ReadingOrder::pageWords(pagora::core::PageJson::elements(json)))
                actual.append(w.str);
            QVERIFY2(actual == expected, qPrintable(QStringLiteral("book %1 page %2").arg(book).arg(page.index)));
        }
    }
}

void GeneratorLayoutTest::twoColumnRowsSplitAtTheGutter()
{
    int checked = 0;
    for (const PagePlan &page : m_plans.first().pages) {
        if (!page.twoColumns)
            continue;
        const QList<Word> words = wordsOf(PageRenderer::render(m_plans.first(), page, 7).elements);
        // Both start at the far extreme, so the first word on either side replaces them.
        double rightMinX0 = 1;
        double leftMaxX1 = 0;
        for (const Word &w : words) {
            // Only paragraph words are bound to a column; other element types may cross the middle
            // of the page.
            if (w.type != QStringLiteral("paragraph"))
                continue;
            const bool inRight = w.x0 >= 0.5;
            const bool inLeft = w.x1 <= 0.5;
            // Fails for a word that straddles the middle: at 0.48-0.53 both flags are false.
            QVERIFY2(inRight != inLeft, qPrintable(w.str));
            if (inRight)
                rightMinX0 = std::min(rightMinX0, w.x0);
            else
                leftMaxX1 = std::max(leftMaxX1, w.x1);
        }
        // Wider than the reader's column threshold.
        QVERIFY(rightMinX0 - leftMaxX1 > 0.085);
        ++checked;
    }
    // Without this the test would pass on a book that has no two-column page.
    QVERIFY(checked > 0);
}

void GeneratorLayoutTest::figurePageHasAFigureAndNoWords()
{
    const int index = firstPage([](const PagePlan &p) { return p.kind == PageKind::Figure; });
    QVERIFY(index > 0);
    const RenderedPage rendered = PageRenderer::render(m_plans.first(), m_plans.first().pages.at(index), 7);
    // A figure page is one element with a box and no "words" key at all, which is how the readers
    // of the JSON tell it from text.
    QCOMPARE(rendered.elements.size(), 1);
    const QJsonObject figure = rendered.elements.first().toObject();
    QCOMPARE(figure.value(QStringLiteral("type")).toString(), QStringLiteral("figure"));
    QVERIFY(!figure.contains(QStringLiteral("words")));
    QCOMPARE(figure.value(QStringLiteral("boundary")).toArray().size(), 4);
    QVERIFY(rendered.text.isEmpty());
    QCOMPARE(rendered.wordCount, 0);
    // Something was drawn.
    const QImage grey = rendered.image.convertToFormat(QImage::Format_Grayscale8);
    // Samples every fourth pixel in both directions, one in sixteen, so 500 hits stand for roughly
    // 8000 pixels. The limit of 200 is higher than in isDark() so that light grey drawing counts
    // too.
    int dark = 0;
    for (int y = 0; y < grey.height(); y += 4)
        for (int x = 0; x < grey.width(); x += 4)
            dark += grey.constScanLine(y)[x] < 200 ? 1 : 0;
    QVERIFY(dark > 500);
}

void GeneratorLayoutTest::wordsCarryTheirDirection()
{
    int ltr = 0;
    int rtl = 0;
    // Asks for a Latin letter with no character of the Arabic block before it: "(HTML" matches,
    // while a bare number or a word that starts in Persian does not.
    const QRegularExpression latin(QStringLiteral("^[^\\x{0600}-\\x{06FF}]*[A-Za-z]"));
    for (const PagePlan &page : m_plans.first().pages) {
        if (page.kind != PageKind::Text)
            continue;
        for (const Word &w : wordsOf(PageRenderer::render(m_plans.first(), page, 7).elements)) {
            QVERIFY(!w.str.isEmpty());
            // A space inside a word would break the search text, where words are told apart by
            // single spaces.
            QVERIFY(!w.str.contains(QLatin1Char(' ')));
            if (w.dir == QStringLiteral("ltr")) {
                QVERIFY2(latin.match(w.str).hasMatch(), qPrintable(w.str));
                ++ltr;
            } else {
                QCOMPARE(w.dir, QStringLiteral("rtl"));
                ++rtl;
            }
        }
        // Stands after the word loop, so the first text page with an index above 8 is still
        // checked before the loop ends.
        if (page.index > 8)
            break;
    }
    QVERIFY(ltr > 5);
    // Six left-to-right words, the least that passes the line above, call for more than 120
    // right-to-left ones.
    QVERIFY(rtl > 20 * ltr);
}

// Checks the full list as data and composes only its longest book; nothing is rendered, which
// keeps the test quick.
void GeneratorLayoutTest::fullCatalogueHasALongBook()
{
    const QList<BookSpec> books = BookCatalogue::books(false);
    QVERIFY(books.size() >= 12);
    QSet<QString> tokens;
    QSet<QString> subjects;
    bool ocr = false;
    // Tokens become folder names and parts of image addresses, so they are held to characters that
    // need no escaping in either.
    const QRegularExpression safe(QStringLiteral("^[a-z0-9-]+$"));
    for (const BookSpec &spec : books) {
        QVERIFY(safe.match(spec.token).hasMatch());
        tokens.insert(spec.token);
        subjects.insert(spec.subjectKey);
        // Shows that the lookup returned the text of this very subject and not of another one.
        QCOMPARE(subjectText(spec.subjectKey).key, spec.subjectKey);
        QVERIFY(subjectText(spec.subjectKey).paragraphs.size() >= 5);
        ocr = ocr || spec.version.startsWith(QStringLiteral("ocr"));
        QVERIFY(spec.version == QStringLiteral("v2") || spec.version.startsWith(QStringLiteral("ocr")));
    }
    // The set drops duplicates, so equal sizes mean that the tokens are unique.
    QCOMPARE(tokens.size(), books.size());
    QVERIFY(subjects.size() >= 6);
    QVERIFY(ocr);

    // Dereferencing the result needs a list that is not empty, which the size check at the top
    // ensures.
    const auto longest = std::max_element(books.begin(), books.end(), [](const BookSpec &a, const BookSpec &b) {
        return a.targetPages < b.targetPages;
    });
    const BookPlan plan = BookComposer(*longest, subjectText(longest->subjectKey)).compose();
    QVERIFY(plan.pages.size() >= 300);
    // Contents entries point at existing pages, in order.
    int previous = 0;
    // Several entries may share a page: 3, 3, 7 passes and 7, 3 fails. Starting from 0 also rules
    // out a negative page.
    for (const TocEntry &entry : plan.toc) {
        QVERIFY(entry.page >= previous && entry.page < plan.pages.size());
        previous = entry.page;
    }
}

// The class with Q_OBJECT is defined in a .cpp file, so its generated meta-object code has to be
// included below, after the class.
QTEST_MAIN(GeneratorLayoutTest)
#include "tst_generator_layout.moc"
