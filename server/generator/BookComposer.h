#pragma once

#include "generator/BookSpec.h"
#include "generator/PagePlan.h"
#include "generator/SubjectText.h"

namespace pagora::storegen {

// Writes a book's text from its subject prose and flows it into pages: a title page, chapters that
// start on a new page, sections in one column or two, and full-page figures between sections.
// Deterministic: the same spec gives the same plan.
class BookComposer
{
public:
    BookComposer(const BookSpec &spec, const SubjectText &text);

    BookPlan compose();

private:
    void titlePage();
    void chapter(int number);
    void section(int chapterNumber, int sectionNumber, bool twoColumns);
    QString paragraphText();
    QString variationSentence();

    void newPage(PageKind kind = PageKind::Text);
    bool pageHasText() const;
    int addBlock(BlockKind kind, const QString &text, qreal width);
    int lineCount(int block) const;
    void placeLine(int block, int line, const QPointF &origin);
    void placeCentered(BlockKind kind, const QString &text);
    void placeHeading(BlockKind kind, const QString &text, qreal spaceAfterLines);
    void placeParagraph(const QString &text);
    void placeTwoColumns(const QStringList &paragraphs);
    void placeFigurePage();
    void addRunningHeads();
    quint32 nextRandom(quint32 bound);

    const BookSpec &m_spec;
    const SubjectText &m_text;
    BookPlan m_plan;
    QList<int> m_pageChapter;   // chapter number shown in each page's running header
    int m_chapter = 0;
    qreal m_y = 0;
    int m_paragraphCursor = 0;
    int m_exampleCounter = 0;
    quint64 m_random = 0;
};

} // namespace pagora::storegen
