#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

namespace pagora::storegen {

// One demo book of the catalogue: store facts plus what the composer needs to fill its pages.
struct BookSpec
{
    QString token;          // safe as a path part: [a-z0-9-]
    QString subjectKey;     // selects the SubjectText
    QString title;
    QString subtitle;
    QString subject;        // Persian subject name shown in the store
    QStringList writers;
    QStringList translators;
    QString publisher;
    int year = 1400;        // Solar Hijri year of publication
    int targetPages = 25;   // the composer stops at the first section end at or after this
    QString version;        // "v2", or starting with "ocr" for books served with webpSec images
    QString isbn;
    int price = 0;          // toman; -1 when not offered
    int ebookPrice = 0;
    int printPrice = -1;
    int edition = 1;
    QColor coverColor;
    QString descriptionHtml;
    QString dimension = QStringLiteral("وزیری"); // page size of the print edition
    QString coverType = QStringLiteral("شومیز"); // its binding
};

} // namespace pagora::storegen
