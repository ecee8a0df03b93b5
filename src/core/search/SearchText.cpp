#include "core/search/SearchText.h"

namespace pagora::core {

namespace {

// The letter a variant stands for, or 0 when the character is not a variant.
char16_t baseLetter(char16_t c)
{
    switch (c) {
    case 0x064A: // ARABIC LETTER YEH
    case 0x0649: // ARABIC LETTER ALEF MAKSURA
    case 0x0626: // ARABIC LETTER YEH WITH HAMZA ABOVE
        return 0x06CC; // FARSI YEH
    case 0x0643: // ARABIC LETTER KAF
        return 0x06A9; // KEHEH
    case 0x0629: // TEH MARBUTA
    case 0x06C0: // HEH WITH YEH ABOVE
        return 0x0647; // HEH
    case 0x0623: // ALEF WITH HAMZA ABOVE
    case 0x0625: // ALEF WITH HAMZA BELOW
    case 0x0671: // ALEF WASLA
        return 0x0627; // ALEF
    case 0x0624: // WAW WITH HAMZA ABOVE
        return 0x0648; // WAW
    default:
        return 0;
    }
}

} // namespace

QString SearchText::normalize(const QString &word)
{
    const QString unfolded = word.normalized(QString::NormalizationForm_KC);
    QString out;
    out.reserve(unfolded.size());
    for (const QChar c : unfolded) {
        const char16_t u = c.unicode();
        if (const char16_t base = baseLetter(u)) {
            out.append(QChar(base));
        } else if (u >= 0x06F0 && u <= 0x06F9) {
            out.append(QChar(u'0' + (u - 0x06F0)));
        } else if (u >= 0x0660 && u <= 0x0669) {
            out.append(QChar(u'0' + (u - 0x0660)));
        } else if (u == 0x0640) {
            // Tatweel only stretches a letter.
        } else if (c.isLetterOrNumber()) {
            out.append(c.toCaseFolded());
        }
        // Diacritics (non-spacing marks), ZWNJ and the other format characters, punctuation,
        // symbols and spaces carry nothing a reader searches for.
    }
    return out;
}

QStringList SearchText::queryTokens(const QString &query)
{
    QStringList tokens;
    QString current;
    auto flush = [&] {
        const QString token = normalize(current);
        if (!token.isEmpty())
            tokens.append(token);
        current.clear();
    };
    for (const QChar c : query) {
        if (c.isSpace())
            flush();
        else
            current.append(c);
    }
    flush();
    return tokens;
}

} // namespace pagora::core
