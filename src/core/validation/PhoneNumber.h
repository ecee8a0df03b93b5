#pragma once

#include <QString>

#include <optional>

namespace pagora::core {

// The service keys accounts by the international form of an Iranian mobile number: "98" followed
// by the number without its leading zeros ("09120000000" -> "989120000000").
//
// The typed text may use Persian digits and surrounding blanks; anything else that is not a digit
// (letters, signs, inner blanks) makes it no number at all, and so does an empty text or one too
// long to be a phone number.
std::optional<QString> normalisePhone(const QString &typed);

// The reset form keeps going with "98" alone when the text is no number; the validation then
// reports the number as too short.
QString normalisePhoneOrPrefix(const QString &typed);

} // namespace pagora::core
