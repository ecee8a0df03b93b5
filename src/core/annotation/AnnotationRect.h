#pragma once

#include <QString>

namespace pagora::core {

// One drawn rectangle of a highlight or underline, in pixels of the displayed page.
struct AnnotationRect
{
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
    double width = 0;
    double height = 0;
    int paragraph = 0; // parNumber of the last word covered
    QString dir;       // "rtl" or "ltr"
    int line = 0;      // the page line's number

    bool operator==(const AnnotationRect &) const = default;
};

} // namespace pagora::core
