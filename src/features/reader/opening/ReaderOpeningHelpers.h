#pragma once

// The small values the opening of a book and the opening of a preview both use: the sample's
// size, the registry tag of a page's controller, and the reader's timers.

#include "shell/Timers.h"

#include <QString>

namespace pagora::reader::opening {

// A preview is a fixed sample of the book's first pages.
inline constexpr int kPreviewPages = 20;

inline QString pageTag(int page)
{
    return QStringLiteral("page-") + QString::number(page);
}

inline shell::Timers *timers()
{
    return shell::Timers::instance();
}

} // namespace pagora::reader::opening
