#pragma once

#include <QImage>
#include <QJsonObject>
#include <QString>

// Draws one page of the reading-order corpus from its description:
//
//   {"width": 1700, "height": 2200, "margin": 120, "fontSize": 30, "leading": 1.2,
//    "justify": false, "skew": 0, "scan": false,
//    "rows": [{"kind": "heading", "text": "…"},
//             {"kind": "paragraph", "text": "…"},
//             {"kind": "columns", "gutter": 40, "right": ["…", …], "left": ["…", …]},
//             {"kind": "equation", "text": "…"},
//             {"kind": "figure", "height": 300, "caption": "…"},
//             {"kind": "footnote", "text": "…"}]}
//
// Rows stand top to bottom across the text width; a "columns" row sets its two columns side by
// side with the gutter between them (the right column is read first); footnotes go to the foot of
// the page under a short rule. Persian text runs right to left, equations left to right.
// "leading" is the line pitch in font heights, "justify" sets paragraphs flush on both sides (word
// spaces stretch), "skew" turns the whole page by that many degrees as a scanner might, "scan"
// softens the picture and adds specks as a scanner does.
class PageDrawing
{
public:
    static QImage draw(const QJsonObject &page, QString *error);
};
