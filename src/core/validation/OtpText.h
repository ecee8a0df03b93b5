#pragma once

#include <QString>

namespace pagora::core {

// Texts of the one-time code screen.
class OtpText
{
public:
    // The digits a code box accepts from typing or pasting: Persian digits become Latin ones,
    // everything else (blanks, dashes, letters) is dropped, and at most `length` digits are kept.
    static QString sanitiseCode(const QString &text, int length = 6);

    // The number is shown masked as its 8th to 11th characters, stars, then its first four;
    // a shorter text shows the characters it has (possibly none) in those places.
    static QString phoneTail(const QString &phone) { return phone.mid(7, 4); }
    static QString phoneHead(const QString &phone) { return phone.left(4); }
};

} // namespace pagora::core
