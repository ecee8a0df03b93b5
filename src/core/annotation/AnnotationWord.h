#pragma once

namespace pagora::core {

// One laid-out word as the annotation geometry needs it: its place in the text
// (element ordinal and position inside the element), its box in page fractions
// and its box in pixels of the displayed page.
struct AnnotationWord
{
    int parNumber = 0;
    int wordNumber = 0;
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

} // namespace pagora::core
