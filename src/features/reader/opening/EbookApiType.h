/*
 * Names the e-book requests; EbookApi picks path, method and body by them.
 */
#pragma once

namespace pagora::reader {

enum class EbookApiType { getEBook, getEbookPages, getAllAnnotation, addAnnotation, updateAnnotation };

} // namespace pagora::reader
