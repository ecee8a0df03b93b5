#pragma once

#include <QString>
#include <QStringList>

namespace pagora::core {

// The form under which words of a book are indexed and looked up, so that the same word written
// in any of its usual ways is found: Arabic ي ى ئ and ك become Persian ی and ک, ة ۀ become ه,
// أ إ ٱ become ا and ؤ becomes و; Persian and Arabic-Indic digits become Latin ones; diacritics,
// the tatweel, the zero-width non-joiner and other invisible format characters are dropped, as is
// punctuation; presentation forms are unfolded (NFKC) and Latin letters case-folded.
class SearchText
{
public:
    // One word in its searchable form ("" when nothing searchable is left, as for a lone "،").
    static QString normalize(const QString &word);
    // The words of a query (split at white space), each normalised; words that normalise to
    // nothing are left out, so a query of spaces alone has no words.
    static QStringList queryTokens(const QString &query);
};

} // namespace pagora::core
