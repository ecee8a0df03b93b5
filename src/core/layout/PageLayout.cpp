/*
 * Resolves the word indexes held by the page lines against the layout's own word list; a line
 * index out of range gives an empty list.
 */
#include "core/layout/PageLayout.h"

namespace pagora::core {

QList<LayoutWord> PageLayout::lineWords(int lineIndex) const
{
    QList<LayoutWord> out;
    if (lineIndex < 0 || lineIndex >= lines.size())
        return out;
    for (const int i : lines.at(lineIndex).words)
        out.append(words.at(i));
    return out;
}

QVariantList PageLayout::linesToVariantList() const
{
    QVariantList out;
    out.reserve(lines.size());
    for (const PageLine &line : lines)
        out.append(line.toVariantMap(words));
    return out;
}

} // namespace pagora::core
