// Reading a book's archive: which entries become pages, and what a broken or hostile archive gets.

#include "storage/BookArchive.h"
#include "support/ZipWriter.h"

#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

using pagora::storage::ArchiveLimits;
using pagora::storage::ArchiveOutcome;
using pagora::storage::BookArchive;

namespace {

using Entry = pagora::test::ZipEntry;
using pagora::test::makeZip;

// Repeatable content that depends on the page, so a test can tell whose bytes it got. The first
// letter after "RIFF" is (page + 4) % 26: page 12 gives 16, 'q', and page 99 gives 25, 'z'. Pages
// that are 26 apart get the same bytes.
QByteArray pageBytes(int page, int size = 300)
{
    QByteArray bytes("RIFF");
    while (bytes.size() < size)
        bytes.append(char('a' + (page + bytes.size()) % 26));
    return bytes;
}

struct Collected
{
    QMap<int, QByteArray> pages;
    ArchiveOutcome outcome;
};

// Reads with a sink that accepts every page. insert overwrites, so a page delivered twice would
// end up with the later bytes and the comparison of contents would notice.
Collected readAll(const QByteArray &zip, int pagesCount, const ArchiveLimits &limits = {}, const QSet<int> &skip = {})
{
    Collected c;
    c.outcome = BookArchive::readBytes(zip, pagesCount, skip, limits, nullptr, [&c](int page, const QByteArray &b) {
        c.pages.insert(page, b);
        return true;
    });
    return c;
}

} // namespace

class TestBookArchive : public QObject
{
    Q_OBJECT

private slots:
    // Only a leading number from 0 up to the page count is accepted, either alone or followed by a
    // dash. Of nine entries two become pages; "5/" has a fitting number but is a directory, and
    // 99999 is beyond the 20 pages.
    void entriesBecomePagesOnlyByTheirNumber()
    {
        const QByteArray zip = makeZip({
            {QStringLiteral("12-x.webp"), pageBytes(12)},
            {QStringLiteral("7"), pageBytes(7)},
            {QStringLiteral("../x"), pageBytes(1)},
            {QStringLiteral("-3"), pageBytes(3)},
            {QStringLiteral("a-1"), pageBytes(1)},
            {QStringLiteral("/etc/x"), pageBytes(1)},
            {QStringLiteral("5/"), {}, ZIP_CM_STORE, false, true},
            {QStringLiteral("99999-x"), pageBytes(5)},
            {QStringLiteral("12-again"), pageBytes(99)},
        });
        QVERIFY(!zip.isEmpty());
        const Collected c = readAll(zip, 20);
        QVERIFY2(c.outcome.ok(), qPrintable(c.outcome.message));
        QCOMPARE(c.pages.keys(), (QList<int>{7, 12}));
        // The first entry for page 12 wins. The later one carries the bytes of page 99, so a
        // mix-up would show.
        QCOMPARE(c.pages.value(12), pageBytes(12));
        QCOMPARE(c.pages.value(7), pageBytes(7));
        // Everything else was skipped, the repeated page 12 too; nothing more.
        QCOMPARE(c.outcome.skipped.size(), 7);
    }

    // Page numbers start at 0, so an archive for one page holds page 0.
    void storedEntriesAreReadAsWell()
    {
        const QByteArray zip = makeZip({{QStringLiteral("0-a"), pageBytes(0), ZIP_CM_STORE}});
        const Collected c = readAll(zip, 1);
        QVERIFY(c.outcome.ok());
        QCOMPARE(c.pages.value(0), pageBytes(0));
    }

    void skippedPagesAreNotInflated()
    {
        const QByteArray zip = makeZip({{QStringLiteral("0"), pageBytes(0)}, {QStringLiteral("1"), pageBytes(1)},
                                        {QStringLiteral("2"), pageBytes(2)}});
        const Collected c = readAll(zip, 3, {}, {0, 2});
        QVERIFY(c.outcome.ok());
        QCOMPARE(c.pages.keys(), (QList<int>{1}));
    }

    void overTheCapsIsRefused_data()
    {
        QTest::addColumn<qint64>("maxEntries");
        QTest::addColumn<qint64>("maxEntryBytes");
        QTest::addColumn<qint64>("maxTotalBytes");
        QTest::newRow("one entry too large") << qint64(100) << qint64(1000) << qint64(1 << 24);
        QTest::newRow("too much altogether") << qint64(100) << qint64(1 << 20) << qint64(8000);
    }

    void overTheCapsIsRefused()
    {
        QFETCH(qint64, maxEntries);
        QFETCH(qint64, maxEntryBytes);
        QFETCH(qint64, maxTotalBytes);
        QList<Entry> entries;
        // Highly compressible pages: small in the archive, large unpacked.
        for (int i = 0; i < 4; ++i)
            entries.append({QString::number(i), QByteArray(3000, 'z')});
        // The compressed size is far below these byte caps, so the check has to work on unpacked
        // sizes. The braces fill the limits in the order entries, bytes per entry, bytes in total.
        const Collected c = readAll(makeZip(entries), 10, {maxEntries, maxEntryBytes, maxTotalBytes});
        QCOMPARE(c.outcome.status, ArchiveOutcome::Status::TooLarge);
        QCOMPARE(c.outcome.message, BookArchive::tooLargeMessage());
    }

    void entriesPastTheCapAreSkippedAndThePagesKept()
    {
        QList<Entry> entries;
        for (int i = 0; i < 5; ++i)
            entries.append({QString::number(i), pageBytes(i)});
        ArchiveLimits limits;
        limits.maxEntries = 3;
        const Collected c = readAll(makeZip(entries), 10, limits);
        QVERIFY2(c.outcome.ok(), qPrintable(c.outcome.message));
        QCOMPARE(c.pages.keys(), (QList<int>{0, 1, 2}));
        QCOMPARE(c.outcome.skippedCount, qint64(2));
    }

    void linkAndSpecialEntriesAreSkipped_data()
    {
        QTest::addColumn<quint32>("mode");
        QTest::newRow("symbolic link") << quint32(0120777);
        QTest::newRow("device") << quint32(0020644);
        QTest::newRow("pipe") << quint32(0010644);
    }

    void linkAndSpecialEntriesAreSkipped()
    {
        QFETCH(quint32, mode);
        const QByteArray zip = makeZip({{QStringLiteral("0"), pageBytes(0), ZIP_CM_DEFLATE, false, false, 0100644},
                                        // A link stores its target's name as its content.
                                        {QStringLiteral("1"), QByteArray("/etc/passwd"), ZIP_CM_DEFLATE, false, false, mode}});
        QVERIFY(!zip.isEmpty());
        const Collected c = readAll(zip, 2);
        QVERIFY2(c.outcome.ok(), qPrintable(c.outcome.message));
        QCOMPARE(c.pages.keys(), QList<int>{0});
        QCOMPARE(c.outcome.skipped, QStringList{QStringLiteral("1")});
    }

    void highlyCompressedPagesAreRefused_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("refused");
        QTest::newRow("deflated zeros") << int(ZIP_CM_DEFLATE) << true;
        QTest::newRow("the same stored") << int(ZIP_CM_STORE) << false;
    }

    void highlyCompressedPagesAreRefused()
    {
        QFETCH(int, method);
        QFETCH(bool, refused);
        // Under the page cap, but two megabytes of zeros pack into a few kilobytes.
        const QByteArray zip = makeZip({{QStringLiteral("0"), QByteArray(2 << 20, '\0'), method}});
        const Collected c = readAll(zip, 1);
        QCOMPARE(c.outcome.status, refused ? ArchiveOutcome::Status::TooLarge : ArchiveOutcome::Status::Ok);
        QCOMPARE(c.pages.isEmpty(), refused);
    }

    void aPageTheCheckRefusesMakesTheArchiveUnreadable()
    {
        const QByteArray zip = makeZip({{QStringLiteral("0"), pageBytes(0)}, {QStringLiteral("1"), QByteArray("no image")}});
        QList<int> got;
        const ArchiveOutcome outcome = BookArchive::readBytes(
            zip, 2, {}, {}, nullptr,
            [&](int page, const QByteArray &) {
                got.append(page);
                return true;
            },
            [](const QByteArray &bytes) { return bytes.startsWith("RIFF"); });
        QCOMPARE(outcome.status, ArchiveOutcome::Status::Unreadable);
        QCOMPARE(outcome.message, BookArchive::unreadableMessage());
        QCOMPARE(got, QList<int>{0});
    }

    // Refused differs from Unreadable: the archive is intact but holds something the reader
    // doesn't accept. The check for an empty zip matters because a failed build would be reported
    // as Unreadable instead.
    void encryptedEntryIsRefused()
    {
        const QByteArray zip = makeZip({{QStringLiteral("0"), pageBytes(0), ZIP_CM_DEFLATE, true}});
        QVERIFY(!zip.isEmpty());
        const Collected c = readAll(zip, 1);
        QCOMPARE(c.outcome.status, ArchiveOutcome::Status::Refused);
        QVERIFY(c.pages.isEmpty());
    }

    void otherMethodIsRefused()
    {
        // Support for bzip2 is a build option of libzip. The 1 asks about compressing, which
        // makeZip needs.
        if (!zip_compression_method_supported(ZIP_CM_BZIP2, 1))
            QSKIP("this libzip writes no bzip2");
        const QByteArray zip = makeZip({{QStringLiteral("0"), pageBytes(0), ZIP_CM_BZIP2}});
        const Collected c = readAll(zip, 1);
        QCOMPARE(c.outcome.status, ArchiveOutcome::Status::Refused);
    }

    void brokenArchivesAreUnreadable_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = makeZip({{QStringLiteral("0"), pageBytes(0, 5000)}, {QStringLiteral("1"), pageBytes(1, 5000)}});
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a zip") << QByteArray("just some text, no archive at all");
        // A zip keeps its directory of entries at the end, so the first half alone has lost it.
        QTest::newRow("truncated") << good.left(good.size() / 2);
        QByteArray flipped = good;
        // XOR with a non-zero value changes every byte it touches. The second bound is needed
        // because the repeating page content packs well and the archive may be shorter than 200
        // bytes.
        for (int i = 60; i < 200 && i < flipped.size(); ++i)
            flipped[i] = char(flipped[i] ^ 0x5a);
        QTest::newRow("damaged data") << flipped;
    }

    void brokenArchivesAreUnreadable()
    {
        QFETCH(QByteArray, bytes);
        const Collected c = readAll(bytes, 2);
        // Four different kinds of damage must end in the same status with a message to show, and
        // none may crash the reader.
        QVERIFY(!c.outcome.ok());
        QVERIFY(c.outcome.status == ArchiveOutcome::Status::Unreadable);
        QVERIFY(!c.outcome.message.isEmpty());
    }

    // A sink returns false when it could not store a page. Reading must end right there, so the
    // second page is never offered.
    void failingSinkStops()
    {
        const QByteArray zip = makeZip({{QStringLiteral("0"), pageBytes(0)}, {QStringLiteral("1"), pageBytes(1)}});
        int calls = 0;
        const ArchiveOutcome outcome = BookArchive::readBytes(zip, 2, {}, {}, nullptr, [&calls](int, const QByteArray &) {
            ++calls;
            return false;
        });
        QCOMPARE(outcome.status, ArchiveOutcome::Status::WriteFailed);
        QCOMPARE(calls, 1);
    }

    // The flag is raised while page 0 is being delivered. That page still counts, and the flag is
    // seen before page 1 is handed over, so the result is Cancelled with one page received.
    void cancelStopsBetweenEntries()
    {
        const QByteArray zip = makeZip({{QStringLiteral("0"), pageBytes(0)}, {QStringLiteral("1"), pageBytes(1)}});
        std::atomic_bool cancel{false};
        QList<int> got;
        const ArchiveOutcome outcome = BookArchive::readBytes(zip, 2, {}, {}, &cancel, [&](int page, const QByteArray &) {
            got.append(page);
            cancel = true;
            return true;
        });
        QCOMPARE(outcome.status, ArchiveOutcome::Status::Cancelled);
        QCOMPARE(got, QList<int>{0});
    }
};

QTEST_GUILESS_MAIN(TestBookArchive)
#include "tst_bookarchive.moc"
