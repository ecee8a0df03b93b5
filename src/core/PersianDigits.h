#pragma once

#include <QString>
#include <QVariant>

namespace pagora::core {

// Persian (Extended Arabic-Indic) digits U+06F0..U+06F9 ↔ Latin digits.

// Every Persian digit "۰".."۹" becomes "0".."9"; everything else is kept.
QString georgianNumber(const QString &text);
// georgianNumber on the text form of any value (an invalid value gives "").
QString georgianNumeric(const QVariant &value);
// Every Latin digit "0".."9" becomes "۰".."۹"; everything else is kept.
QString replaceFarsiNumber(const QString &text);
// replaceFarsiNumber on the text form of a value; no value gives "".
QString PersianNumeric(const QVariant &value);

} // namespace pagora::core
