#pragma once

#include <QString>

class QRegularExpression;

#include <optional>

namespace pagora::core {

// The service keys accounts by the international form of an Iranian mobile number: "98" followed
// by the number without its leading zeros ("09120000000" -> "989120000000").
//
// People write one number in several forms: 0912…, 912…, 98912…, +98912… and 0098912… all mean
// the same "98912…". The typed text may use Latin, Persian or Arabic-Indic digits, blanks anywhere
// and one leading "+"; anything else (letters, other signs) makes it no number at all, and so does
// an empty text, one too long to be a phone number, or a "+" before another country's code.
std::optional<QString> normalisePhone(const QString &typed);

// What a phone field takes as the user types: digits of any of the three kinds, blanks and a
// leading "+" (an empty text too).
bool isPhoneText(const QString &typed);
// The same rule as a pattern, for the fields' input validators.
const QRegularExpression &phoneTextPattern();

// The number as people write it at home: "989123456789" -> "09123456789". Any other text stays as
// it is.
QString localPhoneForm(const QString &international);

// The reset form keeps going with "98" alone when the text is no number; the validation then
// reports the number as too short.
QString normalisePhoneOrPrefix(const QString &typed);

} // namespace pagora::core
