#pragma once

#include "core/layout/LayoutWord.h"
#include "records/EbookPageModel.h"

#include <QList>

namespace pagora::reader {

// A plain copy of a page's OCR words, element by element, for work done away from the records
// (layout, search index, export): the records themselves stay with the thread that owns them.
class PageSourceWords
{
public:
    static QList<QList<core::LayoutSourceWord>> of(const records::EbookPageModel &page);
};

} // namespace pagora::reader
