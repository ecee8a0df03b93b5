// Annotations, library entries and download state: equality, empty notes, strict decoding.
#include "records/AnnotaionModel.h"
#include "records/BookDownloadInfo.h"
#include "records/FreeValue.h"
#include "records/LibraryBookModel.h"

#include <QJsonDocument>
#include <QtTest>

using namespace pagora::records;

namespace {
// Text that isn't valid JSON gives a null document here, and object() of that is an empty object.
// A slip in a test's JSON therefore shows up only later, as a record with nothing in it, not as a
// parse error.
QJsonObject parse(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// Several tests lean on these exact values. start.word is the integer 2, so that it can be swapped
// for 2.0; end.word is 0, so that 1 is a change; and the two lines entries differ, so that
// reversing them gives another list.
const QByteArray kHighlight = R"({"token": "t1", "type": "highlight", "color": "#4ea1e4", "text": "note",
  "properties": {"start": {"paragraph": 0, "word": 2}, "end": {"paragraph": 1, "word": 0},
                 "points": [{"x": 0.1, "y": 0.2}, {"x": 0.5, "y": 0.25}]},
  "created_at": "2026-01-01 10:00:00", "updated_at": "2026-01-01 10:00:00", "page_index": 4,
  "lines": [{"left": 1, "top": 2}, {"left": 3, "top": 4}]})";
} // namespace

// Qt Test runs each private slot as a test of its own, and a slot ending in _data fills the rows
// for the slot of the same name. No record is kept between slots; what they share is the constant
// highlight text, decoded afresh wherever it is needed.
class TestAnnotationRecords : public QObject
{
    Q_OBJECT
private slots:
    void decodesHighlight()
    {
        QString error;
        auto a = AnnotaionModel::fromJson(parse(kHighlight), &error);
        QVERIFY2(a, qPrintable(error));
        QCOMPARE(a->type(), QStringLiteral("highlight"));
        QCOMPARE(a->page_index(), 4);
        QCOMPARE(a->properties()->value("start").toMap().value("word").toLongLong(), 2);
        QCOMPARE(a->lines()->size(), 2);
    }

    void emptyNoteHasNoTextKey()
    {
        // insert() replaces the value already under the key, so the record is the highlight with
        // an empty note. Decoding turns that empty text into no value, which is why writing it
        // back leaves the key out altogether.
        QJsonObject json = parse(kHighlight);
        json.insert("text", "");
        auto a = AnnotaionModel::fromJson(json);
        QVERIFY(a);
        QVERIFY(!a->text());
        QVERIFY(!a->toJson().contains("text"));
        // A null QString passed to withText() clears the note just as an empty text from JSON
        // does. withText() hands back a record rather than altering a, so the next check starts
        // from the same a.
        QVERIFY(!a->withText(QString()).toJson().contains("text"));
        QCOMPARE(a->withText(QStringLiteral("x")).toJson().value("text").toString(), QStringLiteral("x"));
    }

    void equalityWithNestedProperties()
    {
        auto a = AnnotaionModel::fromJson(parse(kHighlight));
        auto b = AnnotaionModel::fromJson(parse(kHighlight));
        QVERIFY(a && b);
        QCOMPARE(*a, *b);
        QCOMPARE(qHash(*a), qHash(*b));
        // toMap() returns a copy, so the nested map has to be taken out, edited and put back.
        // Editing the copy alone would leave changed equal to the original, and the check below
        // would fail.
        QVariantMap changed = *b->properties();
        QVariantMap end = changed.value("end").toMap();
        end.insert("word", 1);
        changed.insert("end", end);
        QVERIFY(!(*a == b->withProperties(changed)));
        // Integers and doubles of the same value are the same number.
        QVariantMap asDouble = *b->properties();
        QVariantMap start = asDouble.value("start").toMap();
        // The fixture's word is 2, so this changes how the number is held and not its value. The
        // hashes are checked as well because records that compare equal must hash equal, or a
        // QHash or QSet would treat them as two keys.
        start.insert("word", 2.0);
        asDouble.insert("start", start);
        QCOMPARE(*a, b->withProperties(asDouble));
        QCOMPARE(qHash(*a), qHash(b->withProperties(asDouble)));
    }

    void linesOrderMatters()
    {
        auto a = AnnotaionModel::fromJson(parse(kHighlight));
        QVERIFY(a);
        QVariantList reversed = *a->lines();
        std::reverse(reversed.begin(), reversed.end());
        QVERIFY(!(*a == a->withLines(reversed)));
        // With false as its argument, toJson() leaves the lines out even though this record has
        // them.
        QVERIFY(!a->toJson(false).contains("lines"));
    }

    void textsNeverEqualNumbers()
    {
        QVERIFY(!FreeValue::equal(QVariant(QStringLiteral("1")), QVariant(qint64(1))));
        QVERIFY(FreeValue::equal(QVariant(qint64(1)), QVariant(1.0)));
        // An invalid QVariant, which stands for no value, is kept apart from false, although
        // toBool() on it would also give false.
        QVERIFY(!FreeValue::equal(QVariant(), QVariant(false)));
    }

    // Each row has one key of the wrong JSON type and no other keys, so the error can only be
    // about that key. "3" for page_index shows that digits in a text are not converted.
    void failures_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("where");
        QTest::newRow("type number") << QByteArray(R"({"type": 1})") << "type";
        QTest::newRow("properties list") << QByteArray(R"({"properties": []})") << "properties";
        QTest::newRow("lines object") << QByteArray(R"({"lines": {}})") << "lines";
        QTest::newRow("page_index text") << QByteArray(R"({"page_index": "3"})") << "page_index";
        QTest::newRow("color number") << QByteArray(R"({"color": 255})") << "color";
    }

    void failures()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, where);
        QString error;
        QVERIFY(!AnnotaionModel::fromJson(parse(json), &error));
        // Only the start of the message is compared: it must open with the key, and the wording
        // after that is free to change.
        QVERIFY2(error.startsWith(where), qPrintable(error));
    }

    void roundTrip()
    {
        auto a = AnnotaionModel::fromJson(parse(kHighlight));
        QVERIFY(a);
        QCOMPARE(*AnnotaionModel::fromJson(a->toJson()), *a);
        // Fields given as nullopt must come back absent, and the three empty lists in the
        // properties must come back as empty lists. A writer that dropped empty values would break
        // the comparison below.
        AnnotaionModel bookmark(std::nullopt, QStringLiteral("bookmark"), std::nullopt, std::nullopt,
                                QVariantMap{{"start", QVariantList()}, {"points", QVariantList()}, {"end", QVariantList()}},
                                QStringLiteral("c"), QStringLiteral("u"), 3, std::nullopt);
        QCOMPARE(*AnnotaionModel::fromJson(bookmark.toJson()), bookmark);
    }

    void libraryEntry()
    {
        // The token and page count asked for below sit in the nested book object, not at the top
        // level, whose own token is L1. Both page counts are 25, so the sample does not tell which
        // of them is read.
        const QByteArray json = R"({"id": 5, "last_read_page_index": 3, "token": "L1", "expire_at": 1900000000,
          "created_at": 1, "updated_at": 2,
          "book": {"token": "abc", "pages_count": 25, "e_book": {"pages_count": 25, "version": "ocr-1"}}})";
        QString error;
        auto m = LibraryBookModel::fromJson(parse(json), &error);
        QVERIFY2(m, qPrintable(error));
        QCOMPARE(m->bookToken(), QStringLiteral("abc"));
        QCOMPARE(m->bookPagesCount(), 25);
        QVERIFY(m->usesSecondaryImages());
        QCOMPARE(*LibraryBookModel::fromJson(m->toJson()), *m);
        QCOMPARE(qHash(*LibraryBookModel::fromJson(m->toJson())), qHash(*m));
        // One field of the wrong type fails the whole entry: a book given as text, or an expiry
        // given as text.
        QVERIFY(!LibraryBookModel::fromJson(parse(R"({"book": "abc"})")));
        QVERIFY(!LibraryBookModel::fromJson(parse(R"({"expire_at": "soon"})")));
    }

    void downloadInfo()
    {
        BookDownloadInfo info({}, 4, 0.0);
        // withDone() returns the changed record, so its result has to be assigned. Page 0 is
        // marked twice but counted once: the list becomes 0, 2, and 2 of 4 pages gives a progress
        // of 0.5.
        info = info.withDone(0).withDone(2).withDone(0);
        // The extra parentheses keep the comma inside the braces from being taken as a separator
        // between the macro's arguments.
        QCOMPARE(info.dones(), (QList<qint64>{0, 2}));
        QCOMPARE(*info.downloadProgress(), 0.5);
        QCOMPARE(*BookDownloadInfo::fromJson(info.toJson()), info);
        // A page count alone is not enough to decode download state, though toJson() output, as
        // checked above, is.
        QVERIFY(!BookDownloadInfo::fromJson(parse(R"({"pagesCount": 3})")));
        // No page count known: no division by zero.
        QVERIFY(!BookDownloadInfo().withDone(1).downloadProgress());
    }
};

// This creates a QCoreApplication without any GUI. The .moc file is included after it because a
// class with Q_OBJECT declared in a .cpp file needs its generated code in the same file.
QTEST_GUILESS_MAIN(TestAnnotationRecords)
#include "tst_annotationrecords.moc"
