#pragma once

#include <QList>

namespace pagora::core {

// A visual line while words are being grouped: the words whose vertical extent overlaps it.
struct RawLine
{
    int index = 0; // position in the page's raw line list, from 1
    double top = 0;
    double bottom = 0;
    double left = 0;
    double right = 0;
    QList<int> words; // indexes into the page's word list
    int rtls = 0;
    int ltrs = 0;
};

} // namespace pagora::core
