/*
 * Follows a page from its JSON text to laid-out lines: the elements and the page size are read
 * from the parsed object, the layouter takes both, and the resulting lines are written back as
 * JSON. The tests share one sample page, so changing a word in it shifts the counts and
 * coordinates expected in several of them.
 */
#include "core/layout/PageJson.h"
#include "core/layout/PageLayouter.h"

#include <QJsonDocument>
#include <QTest>

using namespace pagora::core;

namespace {

// Malformed text gives an empty object rather than a failure here, so a typo in a sample shows up
// later as missing elements.
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// A page as the service sends it: one two-word paragraph, a figure without words, and an
// English word on the same visual line far to the left.
const char *kPage = R"({"index": 3, "info": {"width": 600, "height": 800, "margin": [0, 0, 0, 0]},
  "elements_v2": [
    {"words": [{"id": 1, "str": "w1", "boundary": [0.8, 0.1, 0.9, 0.12], "dir": "rtl"},
               {"id": 2, "str": "w2", "boundary": [0.62, 0.1, 0.78, 0.12], "dir": "rtl"},
               {"id": 3, "str": "short", "boundary": [0.1]},
               {"id": 4, "str": "text", "boundary": ["0.1", 0.1, 0.2, 0.2]}],
     "boundary": [0.6, 0.1, 0.9, 0.12], "dir": "rtl", "type": "paragraph"},
    {"boundary": [0, 0, 1, 1], "dir": "rtl", "type": "figure"},
    {"words": [{"str": "Qt", "boundary": [0.1, 0.1, 0.2, 0.12], "dir": "ltr"}],
     "boundary": [0.1, 0.1, 0.2, 0.12], "dir": "ltr", "type": "paragraph"}]})";

} // namespace

class TestPageJson : public QObject
{
    Q_OBJECT

private slots:
    void readsElements()
    {
        const auto elements = PageJson::elements(parse(kPage));
        // The figure has no words but still takes its place in the list, so positions here match
        // those in "elements_v2".
        QCOMPARE(elements.size(), 3);
        QCOMPARE(elements.at(0).size(), 4);
        QVERIFY(elements.at(1).isEmpty());
        QCOMPARE(elements.at(0).at(0).boundary, (QList<double>{0.8, 0.1, 0.9, 0.12}));
        // A boundary that is too short is kept as it came; it is the layout that drops the word
        // later.
        QCOMPARE(elements.at(0).at(2).boundary.size(), 1);
        // A boundary holding text is no boundary at all.
        QVERIFY(elements.at(0).at(3).boundary.isEmpty());
        QCOMPARE(elements.at(2).at(0).dir, QStringLiteral("ltr"));
    }

    void pageSize_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QSizeF>("expected");
        QTest::newRow("info size") << QString::fromUtf8(kPage) << QSizeF(600, 800);
        QTest::newRow("no info") << "{}" << QSizeF(1000, 1000);
        // One unusable side discards the whole size: the height of 800 is not kept beside the
        // fallback width.
        QTest::newRow("zero width") << R"({"info": {"width": 0, "height": 800}})" << QSizeF(1000, 1000);
    }
    void pageSize()
    {
        QFETCH(QString, json);
        QFETCH(QSizeF, expected);
        QCOMPARE(PageJson::pageSize(parse(json.toUtf8().constData()), QSizeF(1000, 1000)), expected);
    }

    void laysOutMalformedWordsAway()
    {
        const QJsonObject page = parse(kPage);
        const PageLayout layout = PageLayouter::runOcrDataComputations(PageJson::elements(page),
                                                                       PageJson::pageSize(page, {}));
        // The two words with unusable boundaries are skipped; the page still lays out.
        QCOMPARE(layout.words.size(), 3);
        const QJsonArray lines = PageJson::linesToJson(layout);
        // All three words lie between 0.1 and 0.12 in height, but the gap from 0.62 down to 0.2
        // splits them into two lines. Columns count from the right, so the English word is in
        // column 2.
        QCOMPARE(lines.size(), 2);
        const QJsonObject first = lines.at(0).toObject();
        QCOMPARE(first.value("col").toInt(), 1);
        QCOMPARE(first.value("words").toArray().size(), 2);
        // The left edge of "w2", the leftmost word of the line: 0.62 × 600 = 372.
        QCOMPARE(first.value("leftX").toDouble(), 372.0);
        const QJsonObject second = lines.at(1).toObject();
        QCOMPARE(second.value("col").toInt(), 2);
        QCOMPARE(second.value("words").toArray().at(0).toObject().value("str").toString(), QStringLiteral("Qt"));
        // "Qt" comes from the element at index 2, so the paragraph number is not simply the
        // element's index.
        QCOMPARE(second.value("words").toArray().at(0).toObject().value("parNumber").toInt(), 1);
    }
};

QTEST_APPLESS_MAIN(TestPageJson)
#include "tst_pagejson.moc"
