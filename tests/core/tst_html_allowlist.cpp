/*
 * Runs HtmlAllowList::sanitize over HTML fragments and compares the whole result string, so a
 * change in escaping, tag order or closing fails a row just as a surviving element does. Each
 * _data slot fills a table, and Qt Test runs the slot of the same name once for each of its rows.
 * The table tests use the default limits; a few single tests lower one field of Limits, so that a
 * bound is reached with a string short enough to count by hand. No state passes from one test to
 * another. stripTags has its own small table at the end.
 */
#include "core/html/HtmlAllowList.h"

#include <QTest>

using pagora::core::HtmlAllowList;

class TestHtmlAllowList : public QObject
{
    Q_OBJECT
private slots:
    void sanitize_data()
    {
        // The columns have to be declared before the first row, in the order the values are
        // streamed. Qt Test stores a streamed string literal as a QString read from UTF-8, so
        // plain literals fit these columns, Persian ones included.
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("shown");
        QTest::newRow("bold, italic, paragraph kept")
            << "<p>یک <b>دو</b> <i>سه</i></p>" << "<p>یک <b>دو</b> <i>سه</i></p>";
        QTest::newRow("heading and line break kept") << "<h2>عنوان</h2>a<br/>b<BR>c" << "<h2>عنوان</h2>a<br>b<br>c";
        QTest::newRow("lists kept") << "<ul><li>a</li></ul><ol><li>b</li></ol>" << "<ul><li>a</li></ul><ol><li>b</li></ol>";
        QTest::newRow("strong and em become b and i") << "<strong>x</strong><em>y</em>" << "<b>x</b><i>y</i>";
        QTest::newRow("script removed with its content") << "a<script>alert('x')</script>b" << "ab";
        QTest::newRow("script in capitals, with attributes")
            << "a<SCRIPT type=\"text/javascript\">evil()</SCRIPT>b" << "ab";
        QTest::newRow("style removed with its content") << "<style>p{color:red}</style><p>t</p>" << "<p>t</p>";
        QTest::newRow("event attribute removed") << "<p onclick=\"steal()\">t</p>" << "<p>t</p>";
        QTest::newRow("attribute with > in quotes") << "<b title=\"a>b\" onmouseover='x()'>t</b>" << "<b>t</b>";
        QTest::newRow("style attribute removed") << "<p style=\"background:url(http://x/y.png)\">t</p>" << "<p>t</p>";
        QTest::newRow("remote image removed") << "a<img src=\"http://evil.example/pixel.gif\">b" << "ab";
        // Two kinds of removal differ here: a link or an unknown element loses its tags and keeps
        // its text, while script, style, iframe and svg take their content with them.
        QTest::newRow("javascript link: text kept, link gone")
            << "<a href=\"javascript:alert(1)\">بیشتر</a>" << "بیشتر";
        QTest::newRow("plain link: text kept, link gone") << "<a href=\"https://x.example\">x</a>" << "x";
        QTest::newRow("iframe removed with content") << "<iframe src=\"https://x\">in</iframe>ok" << "ok";
        QTest::newRow("comment removed") << "a<!-- <script>x</script> -->b" << "ab";
        // Nested starts of a dropped element have to be counted. The first </svg> ends only the
        // inner one, so "inner" is still dropped and text shows again after the second.
        QTest::newRow("nested dropped element") << "<svg><svg></svg>inner</svg>after" << "after";
        QTest::newRow("unknown elements: text kept") << "<div><span>t</span></div>" << "t";
        // An ampersand that starts no reference is escaped, while a reference already there passes
        // as it is. Escaping both would turn "&amp;" into "&amp;amp;" and change the text on a
        // second pass.
        QTest::newRow("bare ampersand escaped, entity kept") << "a & b &amp; c&nbsp;d" << "a &amp; b &amp; c&nbsp;d";
        QTest::newRow("unclosed tag is text") << "a < b" << "a &lt; b";
        QTest::newRow("lone > escaped") << "a > b" << "a &gt; b";
        QTest::newRow("unclosed script drops the rest") << "a<script>x" << "a";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("end tag without its start dropped") << "a</b>c</p>" << "ac";
        // At </b> the <i> is still open inside it, so it is closed first. "y" then stands outside
        // both, and the later </i> finds nothing open and is dropped.
        QTest::newRow("crossed elements closed in order") << "<b><i>x</b>y</i>" << "<b><i>x</i></b>y";
        QTest::newRow("unclosed elements closed at the end") << "<p><b>x" << "<p><b>x</b></p>";
        // The last character takes two QChar units. The same string is input and expected value,
        // so neither the reference nor either half of the pair may change.
        const QString farCharacter = QStringLiteral("&amp;") + QString(42, u'x') + QString::fromUcs4(U"\U0001F600");
        QTest::newRow("a reference before a character beyond the first plane") << farCharacter << farCharacter;
        // None of the four counts as a reference, so each ampersand is escaped and the rest stays
        // as visible text.
        QTest::newRow("references: too long, no digits, no name") << "&#12345678; &#; &a; &#x1234567;"
                                                                  << "&amp;#12345678; &amp;#; &amp;a; &amp;#x1234567;";
    }
    void sanitize()
    {
        QFETCH(QString, html);
        QFETCH(QString, shown);
        QCOMPARE(HtmlAllowList::sanitize(html), shown);
    }

    void noResourceSurvives()
    {
        const QString nasty = "<p><img src=x onerror=alert(1)><object data=y></object>"
                              "<a href=\"javascript:x\"><b>b</b></a><link rel=stylesheet href=z></p>";
        const QString out = HtmlAllowList::sanitize(nasty);
        // The exact comparison below would catch a leak too, but this loop names the word that
        // leaked. The "=" stands for attributes in general: the expected markup has none, whatever
        // their names.
        for (const char *word : {"img", "src", "href", "onerror", "javascript", "object", "link", "="})
            QVERIFY2(!out.contains(QLatin1String(word), Qt::CaseInsensitive), word);
        QCOMPARE(out, QStringLiteral("<p><b>b</b></p>"));
    }

    // Elements deeper than the bound are flattened: their text stays inside the deepest kept one.
    void depthIsBounded_data()
    {
        // The test repeats open and close 10000 times around a single "x". The expected strings
        // keep six elements, counted singly: a list and its item use two levels, so three pairs
        // remain. With an empty close, the sanitizer has to write the six end tags itself.
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("close");
        QTest::addColumn<QString>("shown");
        QTest::newRow("lists ten thousand deep") << "<ul><li>" << "</li></ul>"
                                                 << "<ul><li><ul><li><ul><li>x</li></ul></li></ul></li></ul>";
        QTest::newRow("bold, italic, heading ten thousand deep")
            << "<b><i><h1>" << "</h1></i></b>" << "<b><i><h1><b><i><h1>x</h1></i></b></h1></i></b>";
        QTest::newRow("never closed") << "<ul><li>" << ""
                                      << "<ul><li><ul><li><ul><li>x</li></ul></li></ul></li></ul>";
    }
    void depthIsBounded()
    {
        QFETCH(QString, open);
        QFETCH(QString, close);
        QFETCH(QString, shown);
        QCOMPARE(HtmlAllowList::sanitize(open.repeated(10000) + u'x' + close.repeated(10000)), shown);
    }

    void depthLimitKeepsTheTextAfter()
    {
        HtmlAllowList::Limits limits;
        limits.maxDepth = 2;
        // With two levels allowed, the inner <b> is dropped, and its </b> has to be dropped with
        // it. If that end tag were matched to the outer <b>, both kept elements would close after
        // "x" and "y" would lose its styling.
        QCOMPARE(HtmlAllowList::sanitize("<b><i><b>x</b>y</i>z</b>w", limits), QStringLiteral("<b><i>xy</i>z</b>w"));
    }

    // A long description is cut inside its text, ends with "…" and closes what is open.
    void lengthIsBounded_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("shown");
        // The default bound is 4000 characters of text, tags not counted. The "…" comes on top of
        // them: 4003 letters give 4000 and the mark, exactly 4000 give no mark.
        const QString a4000(4000, u'a');
        QTest::newRow("five megabytes of text") << QString(5 * 1024 * 1024, u'ب') << QString(4000, u'ب') + u'…';
        QTest::newRow("cut inside elements") << "<p><b>" + a4000 + "bbb</b></p>" << "<p><b>" + a4000 + "…</b></p>";
        QTest::newRow("exactly the bound is not cut") << "<p>" + a4000 + "</p>" << "<p>" + a4000 + "</p>";
        // The first reference counts as one, so with 3999 letters the bound is full. The second
        // reference no longer fits and goes as a whole, leaving no half such as "&am".
        QTest::newRow("an entity is one character, never split")
            << "&amp;" + QString(3999, u'a') + "&amp;x" << "&amp;" + QString(3999, u'a') + u'…';
        // The pair is the 4000th character although it ends at QChar 4001. Counting QChar units
        // would cut between its halves and leave an invalid string.
        QTest::newRow("a surrogate pair stays whole")
            << QString(3999, u'a') + QString::fromUcs4(U"\U0001D400x") << QString(3999, u'a') + QString::fromUcs4(U"\U0001D400") + u'…';
        // In this row and the next, <u> is not kept and adds nothing to the output, so neither the
        // text bound nor the markup bound is reached. Only the limit on the source read stops the
        // work, and the "…" still reports the cut. A tag broken by that limit must not turn up as
        // escaped text.
        QTest::newRow("markup only, past the source bound")
            << "<p>x" + QStringLiteral("<u></u>").repeated(200000) << "<p>x…</p>";
        // 4 + 7 × 142856 + 4 = 1000000: the source bound falls inside the last start tag.
        QTest::newRow("source bound inside a tag")
            << "<b>x" + QStringLiteral("<u></u>").repeated(142856) + "<p class=y>z" << "<b>x…</b>";
    }
    void lengthIsBounded()
    {
        QFETCH(QString, html);
        QFETCH(QString, shown);
        QCOMPARE(HtmlAllowList::sanitize(html), shown);
    }

    // Output that reaches the markup bound just before its own end tags is whole, not cut: a
    // description reduced once passes again unchanged.
    void endTagsAtTheMarkupBoundAreNoCut()
    {
        // "<p><b>aaaaaa" is 3 + 3 + 6 = 12 characters, exactly the bound. The end tags that follow
        // are written past it without counting as a cut; in the last case the "x" after </b> is
        // new text past the bound, so "…" replaces it.
        HtmlAllowList::Limits limits;
        limits.maxOutput = 12;
        const QString once = HtmlAllowList::sanitize("<p><b>aaaaaa</b></p>", limits);
        QCOMPARE(once, QStringLiteral("<p><b>aaaaaa</b></p>"));
        QCOMPARE(HtmlAllowList::sanitize(once, limits), once);
        QCOMPARE(HtmlAllowList::sanitize("<p><b>aaaaaa</b>x</p>", limits), QStringLiteral("<p><b>aaaaaa</b>…</p>"));
    }

    // A named reference is one character, however long: at the markup bound it fits whole or the
    // text is cut before it, never past the bound.
    void aLongReferenceAtTheBoundIsCutBefore()
    {
        // "<p>aaaaaa" is 9 characters and the reference is 12 more, so it is left out whole. In
        // the second case 5 + 5 = 10 fits within 12 and nothing is cut.
        HtmlAllowList::Limits limits;
        limits.maxOutput = 12;
        QCOMPARE(HtmlAllowList::sanitize("<p>aaaaaa&abcdefghij;</p>", limits), QStringLiteral("<p>aaaaaa…</p>"));
        QCOMPARE(HtmlAllowList::sanitize("<p>aa&abc;</p>", limits), QStringLiteral("<p>aa&abc;</p>"));
    }

    // Markup without text counts too: what the text engine gets stays small.
    void markupIsBounded()
    {
        // <i> is a kept element, so these empty pairs do reach the output, while "x" is the only
        // text: the markup bound has to stop them, not the text bound.
        const QString out = HtmlAllowList::sanitize("<p>x" + QStringLiteral("<i></i>").repeated(100000) + "</p>");
        // The slack of 16 is for what is added once the bound is reached, the "…" and the end tags
        // still due: "…</i></p>", for example, is 9 characters.
        QVERIFY(out.size() <= HtmlAllowList::Limits().maxOutput + 16);
        QVERIFY(out.contains(u'…'));
        QVERIFY(out.endsWith(QStringLiteral("</p>")));
        QVERIFY(out.startsWith(QStringLiteral("<p>x<i></i>")));
    }

    void stripTags_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        // Markup without text has to give an empty string, and the <br> in the next row leaves
        // neither a space nor a line break behind.
        QTest::newRow("markup only") << "<p></p>" << "";
        QTest::newRow("text kept") << "<p>ab</p><br>" << "ab";
    }
    void stripTags()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QCOMPARE(HtmlAllowList::stripTags(html), text);
    }
};

// Runs without an application object: the tests only turn strings into strings and need no event
// loop.
QTEST_APPLESS_MAIN(TestHtmlAllowList)
#include "tst_html_allowlist.moc"
