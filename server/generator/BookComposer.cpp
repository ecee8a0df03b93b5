/*
 * Turns a book's spec and subject prose into a BookPlan: text blocks, pages whose fragments point
 * at ranges of a block's lines, and a table of contents. Text flows down a single cursor, m_y,
 * which the place functions advance and newPage() resets to the top of the body. Chapters call
 * sections, sections draw paragraphs from the prose, and placeLine() records the resulting lines
 * on the last page. Headers and page numbers are added once the page count is final. Wording and
 * section length come from one random sequence seeded by the token, so adding, dropping or
 * reordering a draw changes the text that follows it.
 */
#include "generator/BookComposer.h"

#include "generator/PageTypesetter.h"
#include "generator/PersianText.h"

#include <QTextLayout>

namespace pagora::storegen {

namespace {

// Sentences mixed into the prose so that a long book does not repeat itself word for word.
// %1 Persian term, %2 English term, %3 an example number, %4 a count, %5 a year.
const char *const kVariations[] = {
    "در مثال %3 نشان می‌دهیم که مفهوم %1 یا به تعبیر متون انگلیسی %2 چگونه در مسئله‌ای با %4 متغیر به کار می‌رود.",
    "در منابع انگلیسی برای %1 اصطلاح %2 رایج است و ما در ادامهٔ کتاب هر دو را به یک معنا به کار می‌بریم.",
    "تمرین %3: با تکیه بر تعریف %1 نتیجهٔ بالا را برای حالتی که اندازهٔ نمونه %4 است دوباره به دست آورید.",
    "این ایده نخستین بار در سال %5 به صورت منظم مطرح شد و امروز در بیش از %4 درس دانشگاهی تدریس می‌شود.",
    "یادداشت %3: اگر %1 را نادیده بگیریم، خطای برآورد ما تا %4 درصد افزایش می‌یابد.",
    "برای جست‌وجوی بیشتر، واژهٔ %2 را در نمایهٔ پایان کتاب ببینید؛ همان‌جا به %4 منبع تکمیلی اشاره شده است.",
    "پرسش %3: آیا می‌توان %1 را بدون فرض پیوستگی تعریف کرد؟ پاسخ را پس از خواندن بخش بعد بازبینی کنید.",
};

// Tells repeated chapter titles apart: the entry is picked by how many times the title list has
// been used up, so the first pass gets the empty suffix.
const char *const kChapterSuffixes[] = {
    "", "؛ مباحث تکمیلی", "؛ کاربردها", "؛ مسئله‌های نمونه", "؛ مرور و جمع‌بندی",
};

constexpr int kFigureEveryChapters = 2;

} // namespace

// Spec and text are held by reference and must outlive compose(). The low bit of the seed is
// forced on because a xorshift state of zero would stay zero for good.
BookComposer::BookComposer(const BookSpec &spec, const SubjectText &text)
    : m_spec(spec)
    , m_text(text)
    , m_random(PersianText::stableHash(spec.token) | 1)
{
}

// Adds whole chapters until the target is reached; chapter() itself stops early between sections.
// The random state and the paragraph and example counters are not reset here, so a repeatable plan
// needs a fresh composer for each book.
BookPlan BookComposer::compose()
{
    m_plan = BookPlan();
    m_pageChapter.clear();
    titlePage();
    for (int chapterNumber = 1; m_plan.pages.size() < m_spec.targetPages; ++chapterNumber)
        chapter(chapterNumber);
    addRunningHeads();
    return m_plan;
}

// Returns a value from 0 to bound - 1, taken from the upper half of the product. A bound of 0
// gives 0 but still advances the state.
quint32 BookComposer::nextRandom(quint32 bound)
{
    // xorshift64*: cheap, deterministic across platforms and Qt versions.
    m_random ^= m_random >> 12;
    m_random ^= m_random << 25;
    m_random ^= m_random >> 27;
    const quint64 value = m_random * 2685821657736338717ULL;
    return bound == 0 ? 0 : static_cast<quint32>((value >> 32) % bound);
}

// Places its lines at fixed distances down the first page. Missing subtitle, writers or
// translators drop their line but keep the gaps around them, so the publisher block moves up only
// by the height of the lines left out.
void BookComposer::titlePage()
{
    newPage();
    m_y = PageTypesetter::bodyRect().top() + 260;
    placeCentered(BlockKind::BookTitle, m_spec.title);
    m_y += 20;
    if (!m_spec.subtitle.isEmpty())
        placeCentered(BlockKind::TitleLine, m_spec.subtitle);
    m_y += 120;
    if (!m_spec.writers.isEmpty())
        placeCentered(BlockKind::TitleLine,
                      QStringLiteral("نوشتهٔ ") + m_spec.writers.join(QStringLiteral(" و ")));
    if (!m_spec.translators.isEmpty())
        placeCentered(BlockKind::TitleLine,
                      QStringLiteral("ترجمهٔ ") + m_spec.translators.join(QStringLiteral(" و ")));
    m_y += 260;
    placeCentered(BlockKind::TitleLine, m_spec.publisher);
    placeCentered(BlockKind::TitleLine,
                  QStringLiteral("چاپ ") + PersianText::number(m_spec.edition)
                      + QStringLiteral("، ") + PersianText::number(m_spec.year));
}

void BookComposer::chapter(int number)
{
    // Set before newPage(), which stores this number for the page it adds.
    m_chapter = number;
    const int titles = qMax<qsizetype>(1, m_text.chapterTitles.size());
    // With 8 titles, chapter 9 has round 1 and reuses the first title with the second suffix.
    // Chapter 41 has round 5, which wraps to the empty suffix, so the number 5 / 5 + 1 = 2 is
    // appended to keep the title distinct.
    const int round = (number - 1) / titles;
    const int suffixCount = int(std::size(kChapterSuffixes));
    QString title = QStringLiteral("فصل ") + PersianText::number(number) + QStringLiteral(": ")
        + m_text.chapterTitles.value((number - 1) % titles);
    title += QString::fromUtf8(kChapterSuffixes[round % suffixCount]);
    if (round >= suffixCount)
        title += QStringLiteral(" ") + PersianText::number(round / suffixCount + 1);

    // An empty text page, such as the one that follows a figure, is used for the chapter opening
    // instead of being left blank.
    if (pageHasText())
        newPage();
    // Contents entries hold zero-based page indexes and are added just before their heading is
    // placed, so they must come after the page break.
    m_plan.toc.append({int(m_plan.pages.size()) - 1, title});
    m_y = PageTypesetter::bodyRect().top() + 70;
    placeHeading(BlockKind::ChapterTitle, title, 1.0);
    placeParagraph(paragraphText());

    // Odd chapters have four sections and even ones three. A figure page follows the first section
    // of odd chapters.
    const int sections = 3 + number % 2;
    for (int s = 1; s <= sections; ++s) {
        // The second section of every chapter is set in two columns.
        section(number, s, s == 2);
        if (s == 1 && number % kFigureEveryChapters == 1)
            placeFigurePage();
        // Checked after a section is complete, so a book can end a few pages over its target but
        // never in the middle of a section.
        if (m_plan.pages.size() >= m_spec.targetPages)
            break;
    }
}

void BookComposer::section(int chapterNumber, int sectionNumber, bool twoColumns)
{
    const int titles = qMax<qsizetype>(1, m_text.sectionTitles.size());
    // Steps by four titles per chapter, the largest number of sections a chapter has: chapter 1
    // uses indexes 0 to 3 and chapter 2 starts at 4, wrapping at the end of the list.
    const int pick = ((chapterNumber - 1) * 4 + sectionNumber - 1) % titles;
    const QString title = PersianText::number(chapterNumber) + QStringLiteral("-")
        + PersianText::number(sectionNumber) + QStringLiteral(" ") + m_text.sectionTitles.value(pick);

    // A heading needs room for itself and three lines of text, so it is not stranded at the foot
    // of a page. This test also moves on after a two-column section, which leaves m_y below the
    // body.
    if (m_plan.pages.last().kind != PageKind::Text
        || m_y + PageTypesetter::pitch(BlockKind::SectionTitle)
                + 3 * PageTypesetter::pitch(BlockKind::Paragraph)
            > PageTypesetter::bodyRect().bottom())
        newPage();
    m_plan.toc.append({int(m_plan.pages.size()) - 1, title});
    placeHeading(BlockKind::SectionTitle, title, 0.35);

    // Three to five paragraphs, all composed before placement, so the random draws are the same
    // for either layout.
    const int paragraphs = 3 + int(nextRandom(3));
    QStringList texts;
    for (int i = 0; i < paragraphs; ++i)
        texts.append(paragraphText());
    if (twoColumns) {
        placeTwoColumns(texts);
    } else {
        for (const QString &text : texts)
            placeParagraph(text);
    }
}

// Walks through the prose in order and wraps around. The cursor is raised before the test, so with
// 10 paragraphs the 11th call is the first to get its extra sentence without a draw; before that
// about one in three gets one. Empty prose gives an empty base text.
QString BookComposer::paragraphText()
{
    const int count = qMax<qsizetype>(1, m_text.paragraphs.size());
    QString text = m_text.paragraphs.value(m_paragraphCursor % count);
    ++m_paragraphCursor;
    // Beyond the first pass through the prose every paragraph gets a sentence of its own.
    if (m_paragraphCursor > count || nextRandom(3) == 0)
        text += QStringLiteral(" ") + variationSentence();
    return text;
}

// Fills a random pattern with a random term and numbers. The example number joins the chapter with
// a counter that runs through the whole book, so chapter 3 may hold example 3-12. Counts range
// from 2 to 61 and years from 1890 to 2009.
QString BookComposer::variationSentence()
{
    ++m_exampleCounter;
    const QString pattern = QString::fromUtf8(kVariations[nextRandom(std::size(kVariations))]);
    const Term term = m_text.terms.isEmpty() ? Term{QStringLiteral("مفهوم"), QStringLiteral("concept")}
                                             : m_text.terms.value(nextRandom(m_text.terms.size()));
    const QString example = PersianText::number(qMax(1, m_chapter)) + QStringLiteral("-")
        + PersianText::number(m_exampleCounter);
    const QString count = PersianText::number(2 + nextRandom(60));
    // Years stay in Latin digits: the books mix both, as real ones do.
    const QString year = QString::number(1890 + nextRandom(120));
    // Not QString::arg: a sentence uses only some of the placeholders.
    QString sentence = pattern;
    sentence.replace(QStringLiteral("%1"), term.persian)
        .replace(QStringLiteral("%2"), term.english)
        .replace(QStringLiteral("%3"), example)
        .replace(QStringLiteral("%4"), count)
        .replace(QStringLiteral("%5"), year);
    return sentence;
}

// Keeps m_pageChapter parallel to the pages, with page.index equal to the position in both lists.
// Appending can move the pages in memory, so no reference to a page may be held across this call.
void BookComposer::newPage(PageKind kind)
{
    PagePlan page;
    page.index = int(m_plan.pages.size());
    page.kind = kind;
    m_plan.pages.append(page);
    m_pageChapter.append(m_chapter);
    m_y = PageTypesetter::bodyRect().top();
}

bool BookComposer::pageHasText() const
{
    return !m_plan.pages.isEmpty() && m_plan.pages.last().kind == PageKind::Text
        && !m_plan.pages.last().fragments.isEmpty();
}

// Fragments refer to blocks by the returned index, so blocks may be appended but not removed or
// reordered.
int BookComposer::addBlock(BlockKind kind, const QString &text, qreal width)
{
    m_plan.blocks.append({kind, text, width});
    return int(m_plan.blocks.size()) - 1;
}

// Breaks the block into lines at its stored width and keeps just the count; fragments later
// address those lines by number.
int BookComposer::lineCount(int block) const
{
    QTextLayout layout;
    PageTypesetter::layout(m_plan.blocks.at(block), layout);
    return layout.lineCount();
}

void BookComposer::placeLine(int block, int line, const QPointF &origin)
{
    PagePlan &page = m_plan.pages.last();
    const qreal linePitch = PageTypesetter::pitch(m_plan.blocks.at(block).kind);
    if (!page.fragments.isEmpty()) {
        Fragment &last = page.fragments.last();
        if (last.block == block && last.firstLine + last.lineCount == line
            && qFuzzyCompare(last.origin.x(), origin.x())
            && qAbs(last.origin.y() + last.lineCount * linePitch - origin.y()) < 0.01) {
            ++last.lineCount;
            return;
        }
    }
    page.fragments.append({block, line, 1, origin});
}

// Does not check for the foot of the page, so callers must make sure there is room. Lines start at
// the left edge because the block is as wide as the body.
void BookComposer::placeCentered(BlockKind kind, const QString &text)
{
    const QRectF body = PageTypesetter::bodyRect();
    const int block = addBlock(kind, text, body.width());
    const int lines = lineCount(block);
    const qreal linePitch = PageTypesetter::pitch(kind);
    for (int i = 0; i < lines; ++i) {
        placeLine(block, i, QPointF(body.left(), m_y));
        m_y += linePitch;
    }
}

void BookComposer::placeHeading(BlockKind kind, const QString &text, qreal spaceAfterLines)
{
    placeCentered(kind, text);
    m_y += spaceAfterLines * PageTypesetter::pitch(BlockKind::Paragraph);
}

void BookComposer::placeParagraph(const QString &text)
{
    const QRectF body = PageTypesetter::bodyRect();
    const qreal linePitch = PageTypesetter::pitch(BlockKind::Paragraph);
    const int block = addBlock(BlockKind::Paragraph, text, body.width());
    const int lines = lineCount(block);
    for (int i = 0; i < lines; ++i) {
        // The small tolerance keeps rounding in the summed line heights from pushing a line that
        // just fits to the next page.
        const bool full = m_y + linePitch > body.bottom() + 0.01;
        // Never leave the first line of a paragraph alone at the foot of a page.
        const bool orphan = i == 0 && lines > 1 && m_y + 2 * linePitch > body.bottom() + 0.01;
        if (full || orphan)
            newPage();
        placeLine(block, i, QPointF(body.left(), m_y));
        m_y += linePitch;
    }
    m_y += 0.3 * linePitch;
}

void BookComposer::placeTwoColumns(const QStringList &paragraphs)
{
    const QRectF body = PageTypesetter::bodyRect();
    const qreal linePitch = PageTypesetter::pitch(BlockKind::Paragraph);
    const qreal width = PageTypesetter::columnWidth();
    struct Slot { int block; int line; };
    // Lines of all paragraphs in one reading-order list, so a column or page can break anywhere in
    // a paragraph.
    QList<Slot> lineSlots;
    for (const QString &text : paragraphs) {
        const int block = addBlock(BlockKind::Paragraph, text, width);
        const int lines = lineCount(block);
        for (int i = 0; i < lines; ++i)
            lineSlots.append({block, i});
    }

    // Both columns share one baseline grid and carry no paragraph spacing, so every row of the
    // page holds one line per column: the reader then groups the rows and reads the right column
    // before the left one. The last page of the section is balanced with the extra line, if any,
    // in the left column, so a row holding a single line only follows the rows holding two.
    const qreal rightX = body.right() - width;
    const qreal leftX = body.left();
    qsizetype next = 0;
    while (next < lineSlots.size()) {
        // Rows left below the current position; with fewer than two, the columns start on a new
        // page.
        int capacity = int((body.bottom() + 0.01 - m_y) / linePitch);
        if (capacity < 2) {
            newPage();
            capacity = int((body.bottom() + 0.01 - m_y) / linePitch);
        }
        m_plan.pages.last().twoColumns = true;
        const qsizetype remaining = lineSlots.size() - next;
        qsizetype right = capacity;
        qsizetype left = capacity;
        // Fewer than four lines stay in the right column. Otherwise, with 30 rows and 100 lines,
        // the first page takes 30 and 30, and the last 40 are split 20 and 20. An odd count such
        // as 11 gives 5 right and 6 left.
        if (remaining < 4) {
            right = remaining;
            left = 0;
        } else if (remaining <= 2 * capacity) {
            right = remaining / 2;
            left = remaining - right;
        }
        const qreal top = m_y;
        for (qsizetype i = 0; i < right; ++i, ++next)
            placeLine(lineSlots[next].block, lineSlots[next].line, QPointF(rightX, top + i * linePitch));
        for (qsizetype i = 0; i < left && next < lineSlots.size(); ++i, ++next)
            placeLine(lineSlots[next].block, lineSlots[next].line, QPointF(leftX, top + i * linePitch));
        m_y = top + qMax(right, left) * linePitch;
        if (next < lineSlots.size())
            newPage();
    }
    // The next section starts on a fresh page rather than under a pair of columns.
    m_y = body.bottom() + linePitch;
}

// Turns an empty text page into the figure page instead of leaving a blank before it. The text
// page added afterwards lets the next section or chapter carry on as usual.
void BookComposer::placeFigurePage()
{
    if (m_plan.pages.last().kind == PageKind::Text && m_plan.pages.last().fragments.isEmpty())
        m_plan.pages.last().kind = PageKind::Figure;
    else
        newPage(PageKind::Figure);
    m_plan.pages.last().figureKind = m_text.figureKind;
    newPage();
}

// Runs last, because a header or footer would make an empty page look used and the page count must
// be settled. Removed pages hold no heading, so no contents entry points at them.
void BookComposer::addRunningHeads()
{
    // A trailing empty page can be left by a figure or a two-column section at the very end.
    while (m_plan.pages.size() > 1 && m_plan.pages.last().kind == PageKind::Text
           && m_plan.pages.last().fragments.isEmpty()) {
        m_plan.pages.removeLast();
        m_pageChapter.removeLast();
    }
    const QRectF body = PageTypesetter::bodyRect();
    for (PagePlan &page : m_plan.pages) {
        if (page.kind != PageKind::Text || page.index == 0)
            continue;
        const int chapterNumber = m_pageChapter.value(page.index);
        QString head = m_spec.title;
        // Odd indexes show the chapter and even ones the book title. Contents entries are in page
        // order, so the last chapter entry at or before the page wins; section entries start with
        // a number and fail the prefix test.
        if (page.index % 2 == 1 && chapterNumber > 0) {
            for (const TocEntry &entry : std::as_const(m_plan.toc)) {
                if (entry.page <= page.index && entry.title.startsWith(QStringLiteral("فصل ")))
                    head = entry.title;
            }
        }
        // The header comes first and the page number last, as a reader meets them.
        const int header = addBlock(BlockKind::Header, head, body.width());
        page.fragments.prepend({header, 0, 1, QPointF(body.left(), 52)});
        const int footer = addBlock(BlockKind::Footer, PersianText::number(page.index + 1), body.width());
        page.fragments.append({footer, 0, 1, QPointF(body.left(), PageTypesetter::kPageHeight - 86)});
    }
}

} // namespace pagora::storegen
