#pragma once

#include <QString>

namespace pagora::store {

// Mobile numbers are keyed in the form that begins with 98 (the form the client sends).
class PhoneNumber
{
public:
    // "09120000000", "9120000000", "+989120000000", Persian digits ... -> "989120000000";
    // the empty text when it is not a plausible mobile number.
    static QString normalise(const QString &text);
};

} // namespace pagora::store
