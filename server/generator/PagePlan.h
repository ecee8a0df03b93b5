#pragma once

#include <QList>
#include <QPointF>
#include <QString>

namespace pagora::storegen {

// The kinds of text the composer places; each has its own font and line pitch (PageTypesetter).
enum class BlockKind {
    BookTitle,
    TitleLine,      // authors, publisher and year on the title page
    ChapterTitle,
    SectionTitle,
    Paragraph,
    Header,         // running header
    Footer,         // page number
};

struct TextBlock
{
    BlockKind kind = BlockKind::Paragraph;
    QString text;
    qreal width = 0;        // line width the block is laid out at
};

// Consecutive lines of one block placed on one page (one element of the page's OCR data).
struct Fragment
{
    int block = 0;          // index into BookPlan::blocks
    int firstLine = 0;
    int lineCount = 0;
    QPointF origin;         // top-left of the first line on the page, in page pixels
};

enum class PageKind { Text, Figure };

struct PagePlan
{
    int index = 0;
    PageKind kind = PageKind::Text;
    bool twoColumns = false;
    int figureKind = 0;
    QList<Fragment> fragments;
};

struct TocEntry
{
    int page = 0;
    QString title;
};

// A whole book laid out: the text blocks and where their lines go.
struct BookPlan
{
    QList<TextBlock> blocks;
    QList<PagePlan> pages;
    QList<TocEntry> toc;
};

} // namespace pagora::storegen
