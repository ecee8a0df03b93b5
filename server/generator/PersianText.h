#pragma once

#include <QString>

namespace pagora::storegen {

// Small text helpers for the demo books.
class PersianText
{
public:
    // Latin digits to Persian digits.
    static QString digits(const QString &text);
    static QString number(qint64 value);
    // "rtl" when the first strongly directional character is Arabic-script, "ltr" when it is
    // Latin; `fallback` for words without one (digits, punctuation).
    static QString direction(const QString &word, const QString &fallback);
    // A stable 64-bit hash (FNV-1a of the UTF-8 bytes); qHash is seeded per process.
    static quint64 stableHash(const QString &text);
};

} // namespace pagora::storegen
