#pragma once

namespace pagora::search {

// The store search endpoint of the first page (later pages follow the answer's own path).
enum class SearchApiType {
    fastSearch,
};

} // namespace pagora::search
