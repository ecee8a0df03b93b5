#pragma once

#include "core/annotation/AnnotationWord.h"

#include <QList>

namespace pagora::core {

// One page line in reading order, with its direction counts.
struct AnnotationLine
{
    int line = 0;
    int rtls = 0;
    int ltrs = 0;
    QList<AnnotationWord> words;

    bool isRightToLeft() const { return rtls >= ltrs; }
};

} // namespace pagora::core
