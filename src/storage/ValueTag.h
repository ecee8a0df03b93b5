#pragma once

#include <QtGlobal>

namespace pagora::storage {

// The first byte of every stored value. These numbers are on disk: never change or reuse one.
//
//   Null                                  (nothing follows)
//   Int      8 bytes, little-endian two's complement
//   Double   8 bytes, IEEE 754 little-endian
//   False, True                           (nothing follows)
//   Text     length (varint) + UTF-8 bytes
//   Bytes    length (varint) + bytes
//   List     count (varint) + that many values
//   Map      count (varint) + that many (key: length + UTF-8, value)
//   Record   type id (varint) + field count (1 byte) + that many (field number: 1 byte, value)
//
// A varint is 7 bits per byte, low bits first, high bit set on every byte but the last.
enum class ValueTag : quint8 {
    Null = 0,
    Int = 1,
    Double = 2,
    False = 3,
    True = 4,
    Text = 5,
    Bytes = 6,
    List = 7,
    Map = 8,
    Record = 9,
};

} // namespace pagora::storage
