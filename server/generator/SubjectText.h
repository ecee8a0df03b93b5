#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace pagora::storegen {

// A technical term with the English name that appears beside it in the prose.
struct Term
{
    QString persian;
    QString english;
};

// Our own prose for one subject. The composer cycles through it, so a long book repeats it with
// procedural variations (numbered examples, term sentences).
struct SubjectText
{
    QString key;
    QStringList chapterTitles;
    QStringList sectionTitles;
    QStringList paragraphs;
    QList<Term> terms;
    int figureKind = 0;     // which drawing FigurePainter makes for this subject
};

// Every subject's text, looked up by key; an unknown key gives the first subject.
const SubjectText &subjectText(const QString &key);
QStringList subjectKeys();

} // namespace pagora::storegen
