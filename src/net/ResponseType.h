#pragma once

namespace pagora::net {

// How an answer's body is handed back: decoded JSON, or the raw bytes (archives, images).
enum class ResponseType { json, bytes };

} // namespace pagora::net
