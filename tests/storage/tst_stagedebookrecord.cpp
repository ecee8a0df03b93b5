// A stored e-book read in two steps: the first pages at once and the rest later agree with a
// whole read of the same bytes, for a sound record and for every damaged one.
#include "records/EbookModel.h"
#include "storage/CodecRegistry.h"
#include "storage/StagedEbookRecord.h"
#include "storage/ValueCodec.h"

#include <QJsonDocument>
#include <QtTest>

using namespace pagora::records;
using namespace pagora::storage;

namespace {

// Each call fills a new registry, so bytes written through one instance are read back through
// another; the tests hold only while addDefaults() sets up every registry alike.
std::shared_ptr<const CodecRegistry> defaults()
{
    auto r = std::make_shared<CodecRegistry>();
    CodecRegistry::addDefaults(*r);
    return r;
}

WordModelPtr word(const QString &text, int id)
{
    auto w = std::make_shared<WordModel>();
    w->id = id;
    w->str = text;
    w->boundary = {0.9, 0.1, 0.8, 0.15};
    w->dir = QStringLiteral("rtl");
    return w;
}

// Five pages with words, an image and a size each, and contents.
EbookModelPtr book()
{
    // The pages differ only in index, image name and word, all derived from i, so a page decoded
    // into the wrong slot shows up in the JSON comparison.
    auto b = EbookModel::create();
    b->toc = QList<TocModel>{TocModel(QStringLiteral("2"), QStringLiteral("فصل دوم"))};
    b->pages_count = 5;
    b->version = QStringLiteral("v2");
    b->token = QStringLiteral("abc");
    for (int i = 0; i < 5; ++i) {
        auto page = std::make_shared<EbookPageModel>();
        page->index = i;
        page->image = EbookImageModel(QStringLiteral("p%1.webp").arg(i), std::nullopt, std::nullopt);
        page->info = EbookInfoModel(600.0, 800.0, {1, 2, 3, 4});
        page->elements_v2 = {EbookElementV2Model({{word(QStringLiteral("واژه%1").arg(i), i)}}, {0.1, 0.1, 0.9, 0.2},
                                                 QStringLiteral("rtl"), QStringLiteral("p"))};
        b->pages.append(page);
    }
    return b;
}

QByteArray stored(const EbookModelPtr &b)
{
    // A failed encode gives empty bytes, which a staged read refuses, so the tests that begin with
    // a sound book stop at their first QVERIFY.
    return ValueCodec::encode(*defaults(), QVariant::fromValue(b)).value_or(QByteArray());
}

// The book a staged read ends with: its head, with every page in place.
EbookModelPtr whole(const StagedEbookRecord &record)
{
    // An empty result means that a page left for later could not be decoded. Returning null makes
    // that count as an unreadable record, just like a read() that fails at once.
    const std::optional<QList<EbookPageModelPtr>> pages = record.rest();
    if (!pages)
        return nullptr;
    // The head is copied into a new model, so filling in the pages leaves the record's own head
    // with its null slots.
    EbookModelPtr b = EbookModel::create();
    *b = *record.head();
    b->pages = *pages;
    return b;
}

QByteArray json(const EbookModelPtr &b)
{
    // Pages are shared pointers, so comparing the models directly would compare addresses. The
    // JSON text compares their contents instead.
    return QJsonDocument(b->toJson()).toJson(QJsonDocument::Compact);
}

} // namespace

class TestStagedEbookRecord : public QObject
{
    Q_OBJECT
private slots:
    void firstPagesAtOnceTheRestLater()
    {
        // The positions are given out of order on purpose: 3, 4 and 2 must still land in their own
        // slots.
        const auto record = StagedEbookRecord::read(defaults(), stored(book()), {3, 4, 2});
        QVERIFY(record);
        const EbookModelPtr head = record->head();
        QCOMPARE(head->pages.size(), 5);
        QCOMPARE(head->pages_count, 5);
        QCOMPARE(head->token, QStringLiteral("abc"));
        QVERIFY(head->toc);
        QCOMPARE(head->toc->size(), 1);
        // The head's list has its full length from the start, with null at positions not decoded
        // yet, so an index into it is the page's position in the book.
        for (int i : {0, 1})
            QVERIFY(!head->pages.at(i));
        for (int i : {2, 3, 4}) {
            QVERIFY(head->pages.at(i));
            QCOMPARE(head->pages.at(i)->index, i);
            QCOMPARE(head->pages.at(i)->elements_v2.at(0).words().at(0)->str, QStringLiteral("واژه%1").arg(i));
        }
        QVERIFY(record->hasRest());
        const auto pages = record->rest();
        QVERIFY(pages);
        // The pages decoded first stay the same objects; the others are there now.
        QCOMPARE(pages->at(3), head->pages.at(3));
        QCOMPARE(json(whole(*record)), json(book()));
    }

    void positionsOutsideTheBookAreLeftOut()
    {
        // Only 0 to 4 exist in a book of five pages. The positions -1, 5 and 99 must not make the
        // read fail or keep pages 0 and 1 from being decoded.
        const auto record = StagedEbookRecord::read(defaults(), stored(book()), {-1, 0, 1, 5, 99});
        QVERIFY(record);
        QVERIFY(record->head()->pages.at(0));
        QVERIFY(record->head()->pages.at(1));
        // With all five pages asked for, nothing is left to decode, yet rest() must still return
        // the full list, because whole() takes its pages from there.
        const auto all = StagedEbookRecord::read(defaults(), stored(book()), {0, 1, 2, 3, 4});
        QVERIFY(all);
        QVERIFY(!all->hasRest());
        QCOMPARE(json(whole(*all)), json(book()));
    }

    void agreesWithAWholeReadOnEveryDamage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray sound = stored(book());
        QTest::newRow("sound") << sound;
        // Cuts start at length 0, the empty record, and go up in steps of seven, always ending
        // short of the sound length.
        for (qsizetype cut = 0; cut < sound.size(); cut += 7)
            QTest::newRow(qPrintable(QStringLiteral("cut at %1").arg(cut))) << sound.left(cut);
        QTest::newRow("trailing byte") << sound + QByteArray(1, '\0');
        // Every byte in turn set to values that change its meaning: tags, counts, type ids.
        for (qsizetype at = 1; at < sound.size(); ++at) {
            for (char value : {char(0x00), char(0x07), char(0x09), char(0x7f), char(0xff)}) {
                // Writing the value already there would only repeat the sound row.
                if (sound.at(at) == value)
                    continue;
                QByteArray bytes = sound;
                bytes[at] = value;
                // The cast makes the row name show a number, such as 255 for 0xff, instead of a
                // character.
                QTest::newRow(qPrintable(QStringLiteral("byte %1 = %2").arg(at).arg(quint8(value)))) << bytes;
            }
        }
    }

    void agreesWithAWholeReadOnEveryDamage()
    {
        QFETCH(QByteArray, bytes);
        const auto registry = defaults();
        // The whole decode sets the expected outcome for each row, so no row has to say whether
        // its damage is fatal.
        const std::optional<QVariant> full = ValueCodec::decode(*registry, bytes);
        // A changed byte may still decode, but to a value of another type; that counts as no book.
        const bool wholeReads = full && full->metaType() == QMetaType::fromType<EbookModelPtr>();
        // Pages 3 and 4 are left for rest(), so damage confined to them may surface only in the
        // second step. A failure in either step ends in a null book.
        const auto record = StagedEbookRecord::read(registry, bytes, {1, 2, 0});
        const EbookModelPtr staged = record ? whole(*record) : nullptr;
        QCOMPARE(bool(staged), wholeReads);
        // Some damage leaves a readable book with other contents, so the comparison is with the
        // whole decode of the same bytes and not with book().
        if (wholeReads)
            QCOMPARE(json(staged), json(full->value<EbookModelPtr>()));
    }

    void otherRecordsAreNoBook()
    {
        const auto registry = defaults();
        // This record is sound but holds a contents entry, so it must be refused for its type and
        // not for damage.
        const auto toc = ValueCodec::encode(*registry, QVariant::fromValue(TocModel(QStringLiteral("1"), QStringLiteral("x"))));
        QVERIFY(toc);
        QVERIFY(!StagedEbookRecord::read(registry, *toc, {0}));
        QVERIFY(!StagedEbookRecord::read(registry, QByteArray(), {0}));
    }
};

QTEST_GUILESS_MAIN(TestStagedEbookRecord)
#include "tst_stagedebookrecord.moc"
