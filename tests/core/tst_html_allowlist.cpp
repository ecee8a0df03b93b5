/*
 * Checks a filter that reduces HTML to a small set of formatting elements without attributes, and
 * a second function that strips markup down to its text. Each row pairs an input with the exact
 * expected output, so spelling changes such as lower-case tag names are part of the contract.
 * Elements meet one of three fates: kept bare, unwrapped so that their text stays, or dropped
 * together with their content.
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
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("shown");
        QTest::newRow("bold, italic, paragraph kept")
            << "<p>یک <b>دو</b> <i>سه</i></p>" << "<p>یک <b>دو</b> <i>سه</i></p>";
        // Both spellings of the line break come out as a plain lower-case <br>, without a slash.
        QTest::newRow("heading and line break kept") << "<h2>عنوان</h2>a<br/>b<BR>c" << "<h2>عنوان</h2>a<br>b<br>c";
        QTest::newRow("lists kept") << "<ul><li>a</li></ul><ol><li>b</li></ol>" << "<ul><li>a</li></ul><ol><li>b</li></ol>";
        QTest::newRow("strong and em become b and i") << "<strong>x</strong><em>y</em>" << "<b>x</b><i>y</i>";
        QTest::newRow("script removed with its content") << "a<script>alert('x')</script>b" << "ab";
        QTest::newRow("script in capitals, with attributes")
            << "a<SCRIPT type=\"text/javascript\">evil()</SCRIPT>b" << "ab";
        QTest::newRow("style removed with its content") << "<style>p{color:red}</style><p>t</p>" << "<p>t</p>";
        QTest::newRow("event attribute removed") << "<p onclick=\"steal()\">t</p>" << "<p>t</p>";
        // A > inside quotes must not end the tag. If it did, the rest of the attributes would show
        // up as text.
        QTest::newRow("attribute with > in quotes") << "<b title=\"a>b\" onmouseover='x()'>t</b>" << "<b>t</b>";
        QTest::newRow("style attribute removed") << "<p style=\"background:url(http://x/y.png)\">t</p>" << "<p>t</p>";
        QTest::newRow("remote image removed") << "a<img src=\"http://evil.example/pixel.gif\">b" << "ab";
        QTest::newRow("javascript link: text kept, link gone")
            << "<a href=\"javascript:alert(1)\">بیشتر</a>" << "بیشتر";
        QTest::newRow("plain link: text kept, link gone") << "<a href=\"https://x.example\">x</a>" << "x";
        QTest::newRow("iframe removed with content") << "<iframe src=\"https://x\">in</iframe>ok" << "ok";
        // The comment goes as one piece up to its end mark, so the script inside it leaves nothing
        // behind.
        QTest::newRow("comment removed") << "a<!-- <script>x</script> -->b" << "ab";
        // Nesting has to be counted: the first closing tag ends only the inner svg, so the word
        // inner is still within the outer one and goes with it.
        QTest::newRow("nested dropped element") << "<svg><svg></svg>inner</svg>after" << "after";
        QTest::newRow("unknown elements: text kept") << "<div><span>t</span></div>" << "t";
        // An ampersand that already starts an entity is left alone; escaping it again would show
        // &amp;amp; in the source.
        QTest::newRow("bare ampersand escaped, entity kept") << "a & b &amp; c&nbsp;d" << "a &amp; b &amp; c&nbsp;d";
        QTest::newRow("unclosed tag is text") << "a < b" << "a &lt; b";
        QTest::newRow("lone > escaped") << "a > b" << "a &gt; b";
        // Without an end tag the dropped element runs to the end of the input, so x is lost and
        // only a is left.
        QTest::newRow("unclosed script drops the rest") << "a<script>x" << "a";
        QTest::newRow("empty") << "" << "";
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
        // The equals sign stands for attributes in general: the text here has none of its own, so
        // one in the output would mean that an attribute got through. The word itself is the
        // failure message.
        for (const char *word : {"img", "src", "href", "onerror", "javascript", "object", "link", "="})
            QVERIFY2(!out.contains(QLatin1String(word), Qt::CaseInsensitive), word);
        // The link is unwrapped around its bold text, while the image, object and link elements
        // leave nothing.
        QCOMPARE(out, QStringLiteral("<p><b>b</b></p>"));
    }

    void stripTags_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::newRow("markup only") << "<p></p>" << "";
        // The line break adds nothing to the text, not even a blank or a newline.
        QTest::newRow("text kept") << "<p>ab</p><br>" << "ab";
    }
    void stripTags()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QCOMPARE(HtmlAllowList::stripTags(html), text);
    }
};

QTEST_APPLESS_MAIN(TestHtmlAllowList)
#include "tst_html_allowlist.moc"
