// The stored layout of records: fixed type ids and order, round trips of every codec, unknown
// field numbers skipped, damaged bytes read as absent.
#include "records/AnnotaionModel.h"
#include "records/BookDownloadInfo.h"
#include "records/EbookImages.h"
#include "records/EbookModel.h"
#include "records/FreeValue.h"
#include "records/LibraryBookModel.h"
#include "storage/CodecRegistry.h"
#include "storage/ValueCodec.h"
#include "storage/ValueWriter.h"
#include "storage/tocModelAdapter.h"

#include <QJsonDocument>
#include <QSize>
#include <QtTest>

using namespace pagora::records;
using namespace pagora::storage;

namespace {
// Builds a new registry on each call and returns it by value, so a test that adds codecs, as
// registrationOrder does, leaves the registries of the other tests alone.
CodecRegistry defaults()
{
    CodecRegistry r;
    CodecRegistry::addDefaults(r);
    return r;
}

// Fills in all 17 fields, beyond what a test needs for its text alone, so that sameFields() after
// a round trip compares real values and a field the codec drops or mixes up can show.
WordModelPtr word(const QString &text)
{
    auto w = std::make_shared<WordModel>();
    w->id = 4;
    w->line = 2;
    w->str = text;
    w->boundary = {0.9, 0.1, 0.8, 0.15};
    w->dir = QStringLiteral("rtl");
    w->parNumber = 0;
    w->wordNumber = 3;
    w->whiteSpace = true;
    w->selected = false;
    w->wordInLine = 1;
    w->col = 1;
    w->bottom = 12.5;
    w->width = 40.0;
    w->height = 10.0;
    w->top = 80.0;
    w->left = 480.0;
    w->highlighted = true;
    return w;
}

// Two pages with opposite contents: the first has an image, info, elements and paragraphs, while
// the second sets just its index. One round trip therefore covers both present and absent optional
// parts.
EbookModelPtr book()
{
    auto page = std::make_shared<EbookPageModel>();
    page->token = QStringLiteral("p0");
    page->index = 0;
    page->image = EbookImageModel(QStringLiteral("a.webp"), QStringLiteral("a.jpg"), QStringLiteral("s.webp"));
    page->info = EbookInfoModel(600.0, 800.0, {1, 2, 3, 4});
    // One word object is shared by the first element and by the paragraph below. Decoding is not
    // expected to keep that sharing, so mutableRecordsRoundTrip compares the two places by fields
    // and not by pointer.
    const WordModelPtr w = word(QStringLiteral("کتاب"));
    // The second element passes std::nullopt in place of its words. It must still answer false to
    // hasWords() after decoding, so absent words may not turn into a list.
    page->elements_v2 = {EbookElementV2Model({{w}}, {0.1, 0.1, 0.9, 0.2}, QStringLiteral("rtl"), QStringLiteral("p")),
                         EbookElementV2Model(std::nullopt, {0, 0, 1, 1}, std::nullopt, std::nullopt)};
    page->paragraphs = QVariantList{QVariantMap{{"words", QVariantList{QVariant::fromValue(w)}}, {"top", 1.5}}};
    auto bare = std::make_shared<EbookPageModel>();
    bare->index = 1;
    auto b = std::make_shared<EbookModel>();
    b->toc = QList<TocModel>{TocModel(QStringLiteral("7"), QStringLiteral("Intro"))};
    b->pages_count = 2;
    b->version = QStringLiteral("v2");
    b->dir = QStringLiteral("rtl");
    b->token = QStringLiteral("abc");
    b->status = QStringLiteral("ok");
    b->pages = {page, bare};
    return b;
}

// The position argument nests maps and a list inside a map, and the last argument is a list of
// maps, so comparing this record also tests free-form values stored within a record's fields.
AnnotaionModel highlight()
{
    return AnnotaionModel(QStringLiteral("t"), QStringLiteral("highlight"), QStringLiteral("#4ea1e4"),
                          QStringLiteral("note"),
                          QVariantMap{{"start", QVariantMap{{"paragraph", 0}, {"word", 2}}},
                                      {"points", QVariantList{QVariantMap{{"x", 0.1}, {"y", 0.2}}}}},
                          QStringLiteral("c"), QStringLiteral("u"), 4,
                          QVariantList{QVariantMap{{"left", 1.0}}, QVariantMap{{"left", 2.0}}});
}

// Encodes and decodes with the same registry. Failure at either step gives an invalid QVariant, so
// callers check validity or type before they compare. A stored null is not confused with failure,
// because a QVariant holding nullptr is itself valid.
QVariant roundTrip(const QVariant &v)
{
    const CodecRegistry r = defaults();
    QString error;
    const auto bytes = ValueCodec::encode(r, v, &error);
    if (!bytes)
        qWarning() << "encode failed:" << error;
    if (!bytes)
        return {};
    const auto back = ValueCodec::decode(r, *bytes);
    return back ? *back : QVariant();
}
} // namespace

// The slots share no state: each test builds its own registry through defaults(). A slot ending in
// _data supplies the rows for the test of the same name, which runs once for each row.
class TestRecordCodecs : public QObject
{
    Q_OBJECT
private slots:
    // Type ids are written into the stored bytes, as the hand-built record in
    // unknownFieldNumberIsSkipped shows, so giving an id to another type would make existing data
    // decode as the wrong record or not at all.
    void registrationOrder()
    {
        const CodecRegistry r = defaults();
        // 11 stands before 10, so the list follows the order of registration and is not sorted.
        // Reordering the calls in addDefaults fails here even if every id stays the same.
        QCOMPARE(r.typeIds(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 10}));
        // Names are pinned letter for letter, unusual spellings included, so tidying one up counts
        // as a change.
        QCOMPARE(r.byTypeId(1)->name(), QStringLiteral("EbookImagesAdapter"));
        QCOMPARE(r.byTypeId(3)->name(), QStringLiteral("BookDownloadInfoAdabter"));
        QCOMPARE(r.byTypeId(10)->name(), QStringLiteral("wordModelAdapter"));
        QCOMPARE(r.byTypeId(11)->name(), QStringLiteral("wbookElementV2ModelAdapter"));
        QCOMPARE(r.byMetaType(QMetaType::fromType<EbookModelPtr>())->typeId(), 5);
        // Looking up by id and by C++ type must lead to equal codecs: id 6 and TocModel meet in
        // the same one, while 6 and 7 must compare unequal.
        QVERIFY(*r.byTypeId(6) == *r.byMetaType(QMetaType::fromType<TocModel>()));
        QVERIFY(!(*r.byTypeId(6) == *r.byTypeId(7)));
        CodecRegistry again = defaults();
        // The defaults already hold a codec for TocModel under id 6, so adding a second one is
        // refused instead of replacing the first. A null codec is refused too.
        QVERIFY(!again.add(std::make_shared<tocModelAdapter>()));
        QVERIFY(!again.add(nullptr));
    }

    void plainValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("int") << QVariant::fromValue<qint64>(-42);
        // This is 2^53 + 1, the first positive integer a double cannot hold. If the codec passed
        // integers through a double it would come back as 9007199254740992.
        QTest::newRow("big int") << QVariant::fromValue<qint64>(Q_INT64_C(9007199254740993));
        QTest::newRow("double") << QVariant(3.25);
        QTest::newRow("true") << QVariant(true);
        QTest::newRow("false") << QVariant(false);
        QTest::newRow("text") << QVariant(QStringLiteral("سلام abc"));
        QTest::newRow("empty text") << QVariant(QString(""));
        // The length is given because the data starts with a zero byte. Without it QByteArray
        // would stop there and the row would test an empty array.
        QTest::newRow("bytes") << QVariant(QByteArray("\x00\x01\xff", 3));
        QTest::newRow("list") << QVariant(QVariantList{1, QStringLiteral("a"), QVariantList{true}});
        QTest::newRow("map") << QVariant(QVariantMap{{"a", 1}, {"b", QVariantMap{{"c", 2.5}}}});
        // A QVariant holding nullptr is valid, unlike a default QVariant, so this row can pass the
        // isValid() check in plainValues.
        QTest::newRow("null") << QVariant::fromValue(nullptr);
        QTest::newRow("records in a list")
            << QVariant(QVariantList{QVariant::fromValue(highlight()), QVariant::fromValue(highlight().withText({}))});
    }

    void plainValues()
    {
        QFETCH(QVariant, value);
        const QVariant back = roundTrip(value);
        QVERIFY(back.isValid());
        // A list that starts with an AnnotaionModel is unpacked and compared as records. value(0)
        // gives an invalid QVariant for an empty list, so the check is in bounds for any list;
        // every other row goes to FreeValue::equal.
        if (value.typeId() == QMetaType::QVariantList && value.toList().value(0).metaType()
                == QMetaType::fromType<AnnotaionModel>()) {
            QCOMPARE(back.toList().at(0).value<AnnotaionModel>(), highlight());
            QCOMPARE(back.toList().at(1).value<AnnotaionModel>(), highlight().withText({}));
            return;
        }
        QVERIFY2(FreeValue::equal(back, value), qPrintable(back.toString()));
    }

    // Two different refusals: QSize has no codec among the defaults, while WordModelPtr has one
    // but the pointer is null. The second call passes no error string, so encode must also cope
    // without a place for its message.
    void unsupportedValueFails()
    {
        QString error;
        QVERIFY(!ValueCodec::encode(defaults(), QVariant::fromValue(QSize(1, 2)), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!ValueCodec::encode(defaults(), QVariant::fromValue(WordModelPtr())));
    }

    void immutableRecordsRoundTrip()
    {
        // Several entries leave optional fields out, such as the bookmark with five of its nine
        // values absent, so a codec that turns absent into empty or zero fails the comparison
        // below.
        const QList<QVariant> values = {
            QVariant::fromValue(EbookImages(QByteArray(3000, 'x'))),
            QVariant::fromValue(highlight()),
            QVariant::fromValue(AnnotaionModel(std::nullopt, QStringLiteral("bookmark"), std::nullopt, std::nullopt,
                                               std::nullopt, QStringLiteral("c"), QStringLiteral("u"), std::nullopt,
                                               std::nullopt)),
            QVariant::fromValue(BookDownloadInfo({0, 2, 1}, 3, 1.0)),
            QVariant::fromValue(LibraryBookModel(1, 2, QStringLiteral("L"), 3, 4, 5,
                                                 QVariantMap{{"token", "abc"}, {"e_book", QVariantMap{{"version", "ocr"}}}})),
            QVariant::fromValue(TocModel(QStringLiteral("7"), QStringLiteral("t"))),
            QVariant::fromValue(EbookImageModel(QStringLiteral("w"), std::nullopt, QStringLiteral("s"))),
            QVariant::fromValue(EbookInfoModel(600.0, std::nullopt, {1, 2})),
        };
        for (const QVariant &v : values) {
            const QVariant back = roundTrip(v);
            // The types must match first, because the next line reads both values as v's type.
            // QMetaType::equals then uses that type's own operator== and gives false for a type
            // that has none.
            QVERIFY2(back.metaType() == v.metaType(), v.typeName());
            QVERIFY2(QMetaType(v.metaType()).equals(back.constData(), v.constData()), v.typeName());
        }
    }

    // EbookModel is held by a shared pointer, and comparing two such pointers compares addresses.
    // The test therefore requires a different object and then compares contents through toJson()
    // and sameFields().
    void mutableRecordsRoundTrip()
    {
        const EbookModelPtr original = book();
        const QVariant back = roundTrip(QVariant::fromValue(original));
        const EbookModelPtr copy = back.value<EbookModelPtr>();
        // value() gives a null pointer if the round trip failed or produced another type, so this
        // check has to come before copy is dereferenced.
        QVERIFY(copy);
        QVERIFY(copy != original);
        QCOMPARE(copy->toJson(), original->toJson());
        // All 17 word fields survive, layout and selection state included.
        const WordModelPtr w = copy->pages.at(0)->elements_v2.at(0).words().at(0);
        QVERIFY(w->sameFields(*original->pages.at(0)->elements_v2.at(0).words().at(0)));
        QVERIFY(!copy->pages.at(0)->elements_v2.at(1).hasWords());
        // Words inside free-form paragraphs come back as word records.
        const QVariant inPara = copy->pages.at(0)->paragraphs.toList().at(0).toMap().value("words").toList().at(0);
        QVERIFY(inPara.value<WordModelPtr>());
        QVERIFY(inPara.value<WordModelPtr>()->sameFields(*w));
        QVERIFY(!copy->pages.at(1)->paragraphs.isValid());
    }

    void unknownFieldNumberIsSkipped()
    {
        // A TocModel (type id 6) written with three fields: 0, 1 and an unknown 20.
        const CodecRegistry r = defaults();
        ValueWriter w(r);
        // The count given here must match the field() calls that follow, since the reader learns
        // from it how many fields to expect. Field 20 is put between the known ones: to reach
        // field 1, the reader has to step over the whole map, including its nested list.
        w.beginRecord(3);
        w.field(0);
        w.writeText(QStringLiteral("7"));
        w.field(20);
        w.writeMap(QVariantMap{{"future", QVariantList{1, 2}}});
        w.field(1);
        w.writeText(QStringLiteral("Title"));
        QByteArray bytes;
        // The header is added by hand because the writer holds just the record body: format
        // version, tag 9 for a record, type id 6, and then the field count and fields.
        bytes.append(char(ValueCodec::formatVersion));
        bytes.append(char(9)); // record
        bytes.append(char(6)); // TocModel
        bytes.append(w.data());
        const auto back = ValueCodec::decode(r, bytes);
        QVERIFY(back);
        QCOMPARE(back->value<TocModel>(), TocModel(QStringLiteral("7"), QStringLiteral("Title")));
    }

    // Each row is meant to fail at a different check, so the bytes ahead of the damage are kept
    // well formed. Lengths are spelled out because a zero byte would otherwise end the array
    // early.
    void damagedBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("wrong format") << QByteArray("\x07\x00", 2);
        QTest::newRow("unknown tag") << QByteArray("\x01\x63", 2);
        // Tag 9 announces a record, 0x2a is type id 42, which no default codec has, and the last
        // byte says zero fields.
        QTest::newRow("unknown type id") << QByteArray("\x01\x09\x2a\x00", 4);
        // Version and a zero tag already make a complete null value. The second zero is left over,
        // and leftover bytes make the whole input invalid.
        QTest::newRow("trailing bytes") << QByteArray("\x01\x00\x00", 3);
        // The five count bytes carry 28 + 4 one bits, or 4294967295 items, with nothing after
        // them. The count has to be held against the bytes that remain before memory is set aside
        // for it.
        QTest::newRow("huge list count") << QByteArray("\x01\x07\xff\xff\xff\xff\x0f", 7);
        // The literal is split because a, b and c are hex digits: written in one piece they would
        // be taken into the \x0f escape.
        QTest::newRow("huge text") << QByteArray("\x01\x05\xff\xff\xff\xff\x0f" "abc", 10);
        // Eleven bytes with the continuation bit set, while a 64-bit number needs ten at most, so
        // reading must stop on length and not wait for a final byte.
        QTest::newRow("endless varint") << QByteArray("\x01\x07\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff", 13);
        // TocModel whose field 0 holds an integer instead of text.
        QTest::newRow("wrong field kind") << QByteArray("\x01\x09\x06\x01\x00\x01\x07\x00\x00\x00\x00\x00\x00\x00", 14);
        // EbookInfoModel without its required margin list.
        QTest::newRow("required list missing") << QByteArray("\x01\x09\x09\x00", 4);
        // Each of the 200 steps adds a list tag and a count of 1, and the closing zero is a null
        // inside the innermost list. The bytes are complete, so depth is the one reason to refuse
        // them.
        QByteArray deep(1, char(ValueCodec::formatVersion));
        for (int i = 0; i < 200; ++i)
            deep.append("\x07\x01", 2);
        deep.append('\x00');
        QTest::newRow("nested too deeply") << deep;
    }

    void damagedBytes()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!ValueCodec::decode(defaults(), bytes));
    }

    void whateverIsWrittenCanBeRead()
    {
        // Free-form values nested ever deeper inside a page: refused on writing past the limit,
        // and never written in a form the reader would call damaged.
        const CodecRegistry r = defaults();
        int refused = 0;
        // Depth 3 wraps the number as [[[1]]]. The book and the page around it use up levels as
        // well, so writer and reader must count nesting alike for every depth that encodes to
        // decode again.
        for (int depth = 1; depth < 80; ++depth) {
            QVariant nested = QVariant::fromValue<qint64>(1);
            for (int i = 0; i < depth; ++i)
                nested = QVariantList{nested};
            auto page = std::make_shared<EbookPageModel>();
            page->paragraphs = nested;
            auto b = std::make_shared<EbookModel>();
            b->pages = {page};
            const auto bytes = ValueCodec::encode(r, QVariant::fromValue(b));
            if (!bytes) {
                ++refused;
                continue;
            }
            QVERIFY2(ValueCodec::decode(r, *bytes), qPrintable(QString::number(depth)));
        }
        // Without at least one refusal the loop would never have reached the limit, and the
        // agreement between writer and reader would be untested where it matters.
        QVERIFY(refused > 0);
    }

    void everyTruncationReadsAsAbsent()
    {
        const CodecRegistry r = defaults();
        const auto bytes = ValueCodec::encode(r, QVariant::fromValue(book()));
        QVERIFY(bytes);
        // Runs from zero bytes to one short of the full size. No beginning of an encoded book may
        // pass for a complete value.
        for (qsizetype cut = 0; cut < bytes->size(); ++cut)
            QVERIFY2(!ValueCodec::decode(r, bytes->left(cut)), qPrintable(QString::number(cut)));
        // The uncut bytes do decode, which shows that the failures above come from the cut and not
        // from the book.
        QVERIFY(ValueCodec::decode(r, *bytes));
    }
};

// Runs the tests under a QCoreApplication, with no display needed. The .moc include after it is
// required because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestRecordCodecs)
#include "tst_recordcodecs.moc"
