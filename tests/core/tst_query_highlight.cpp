/*
 * Checks how a search query is marked in a text, in two forms: as a list of spans, each a piece of
 * text with a flag for marked, and as rich text with the marked pieces in a font tag. In the
 * expected lists the pieces joined together give back the text unchanged. The rich text adds what
 * display needs: escaping, and joiners where a colour change would break a Persian word.
 */
#include "core/search/QueryHighlight.h"

#include <QTest>

using pagora::core::QueryHighlight;
using Spans = QList<QueryHighlight::Span>;

// Makes the list known to Qt's meta-type system, through which addColumn<Spans> and QFETCH pass
// it. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Spans)

class TestQueryHighlight : public QObject
{
    Q_OBJECT
private slots:
    void spans_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::addColumn<Spans>("expected");
        // The letter occurs twice in the text, yet the result is one unmarked span: words of a
        // single letter are left out of the search.
        QTest::newRow("one-letter word not highlighted")
            << "a cat" << "a" << Spans{{"a cat", false}};
        QTest::newRow("two-letter word highlighted")
            << "an ox" << "ox" << Spans{{"an ", false}, {"ox", true}};
        // Spans follow the order of the text, not of the query: "me" comes first in the query, and
        // "ra" is still marked between its two hits.
        QTest::newRow("two two-letter words, also inside longer words")
            << "tamed grape me" << "me ra"
            << Spans{{"ta", false}, {"me", true}, {"d g", false}, {"ra", true}, {"pe ", false}, {"me", true}};
        // The hits at 0 and 2 touch, so they come back as one span and not as two neighbours.
        QTest::newRow("every occurrence") << "abab" << "ab" << Spans{{"abab", true}};
        QTest::newRow("Persian words") << "مبانی شبکه های کامپیوتری" << "شب کا"
            << Spans{{"مبانی ", false}, {"شب", true}, {"که های ", false}, {"کا", true}, {"مپیوتری", false}};
        QTest::newRow("query with a one-letter and a two-letter word")
            << "x in y" << "x in" << Spans{{"x ", false}, {"in", true}, {" y", false}};
        // Spans hold the raw characters; escaping belongs to styledText.
        QTest::newRow("markup-looking query word keeps the text whole")
            << "a<b>c" << "b>" << Spans{{"a<", false}, {"b>", true}, {"c", false}};
        QTest::newRow("double space gives an empty word, ignored") << "ab" << "ab  " << Spans{{"ab", true}};
        // No text gives an empty list, not a list with one empty span.
        QTest::newRow("empty text") << "" << "ab" << Spans{};
    }
    void spans()
    {
        QFETCH(QString, text);
        QFETCH(QString, query);
        QFETCH(Spans, expected);
        QCOMPARE(QueryHighlight::spans(text, query), expected);
    }

    void styledTextEscapes()
    {
        // The angle brackets of the text are escaped, and the font tag is the only real markup in
        // the result.
        QCOMPARE(QueryHighlight::styledText("<i>ab</i>", "ab", "#ff7c09"),
                 QStringLiteral("&lt;i&gt;<font color=\"#ff7c09\">ab</font>&lt;/i&gt;"));
    }

    // A query inside a Persian word: the letters on each side of a colour change stay joined
    // (a zero-width joiner on both sides), except after a letter that never joins the next.
    void styledTextKeepsLettersJoined_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("styled");
        // Each colour change inside a joined word takes two joiners, one on each side of the tag.
        // A hit in the middle of a word has two such changes and so four joiners; one that starts
        // or ends with the word has none at that edge.
        const QString zwj = QStringLiteral("\u200D");
        QTest::newRow("end of the word outside") << QStringLiteral("فیزیک") << QStringLiteral("فیزی")
                                                 << "<font color=\"#f\">فیزی" + zwj + "</font>" + zwj + "ک";
        QTest::newRow("middle of the word")
            << QStringLiteral("شبکه") << QStringLiteral("بک")
            << "ش" + zwj + "<font color=\"#f\">" + zwj + "بک" + zwj + "</font>" + zwj + "ه";
        // The letter before the hit, alef, never joins the one after it, so a joiner there would
        // be wrong.
        QTest::newRow("after a letter that does not join") << QStringLiteral("دارو") << QStringLiteral("رو")
                                                           << QStringLiteral("دا<font color=\"#f\">رو</font>");
        QTest::newRow("at a space") << QStringLiteral("کتاب فیزیک") << QStringLiteral("فیزیک")
                                    << QStringLiteral("کتاب <font color=\"#f\">فیزیک</font>");
        QTest::newRow("Latin") << QStringLiteral("physics") << QStringLiteral("ys")
                               << QStringLiteral("ph<font color=\"#f\">ys</font>ics");
    }
    void styledTextKeepsLettersJoined()
    {
        QFETCH(QString, text);
        QFETCH(QString, query);
        QFETCH(QString, styled);
        QCOMPARE(QueryHighlight::styledText(text, query, QStringLiteral("#f")), styled);
    }
};

QTEST_APPLESS_MAIN(TestQueryHighlight)
#include "tst_query_highlight.moc"
