#pragma once

namespace pagora::net {

// What became of an answer's body that was asked to go to a file.
enum class BodyFileState {
    none,       // the body was not asked to go to a file, or the answer was an error (kept in memory)
    written,    // every byte is in the file
    notWritten, // the file could not be written (no room, no permission); nothing is left of it
    overCap,    // the body went past the size it may have; the download was stopped, nothing kept
};

} // namespace pagora::net
