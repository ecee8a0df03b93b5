#pragma once

// Reading an amount of money as the screens show it, for the purchase tests.

#include <QString>

namespace pagora::test {

// "۲۳۳,۰۰۰ تومان" → 233000 (Persian or ASCII digits; separators and words left out); -1 when
// the text holds no digit.
inline qint64 amountOf(const QString &text)
{
    static const QString persian = QStringLiteral("۰۱۲۳۴۵۶۷۸۹");
    QString digits;
    for (const QChar c : text) {
        const qsizetype d = persian.indexOf(c);
        if (d >= 0)
            digits.append(QChar(char16_t(u'0' + d)));
        else if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    return ok ? value : -1;
}

} // namespace pagora::test
