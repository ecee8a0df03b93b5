/*
 * Checks how a page index is read from the name of an archive entry. The accepted names start with
 * ASCII digits, which either end the name or are followed by a dash and more text, and the number
 * must be below the page count. Names with folders, signs or blanks in front are refused, so they
 * cannot lead to a page.
 */
#include "core/archive/ArchiveEntryName.h"

#include <QTest>

using pagora::core::pageOfArchiveEntry;

class TestArchiveEntry : public QObject
{
    Q_OBJECT

private slots:
    void pageOf_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pagesCount");
        QTest::addColumn<int>("page"); // -1: no page

        QTest::newRow("number and text") << QStringLiteral("12-x") << 320 << 12;
        QTest::newRow("number alone") << QStringLiteral("7") << 320 << 7;
        QTest::newRow("first page") << QStringLiteral("0-cover.webp") << 320 << 0;
        // Indexes start at 0, so a book of 320 pages ends at 319 and 320 is already too high.
        QTest::newRow("last page") << QStringLiteral("319-x.jpg") << 320 << 319;
        QTest::newRow("several dashes") << QStringLiteral("5-a-b") << 10 << 5;
        QTest::newRow("leading zeros") << QStringLiteral("007-x") << 10 << 7;
        QTest::newRow("past the last page") << QStringLiteral("320-x") << 320 << -1;
        QTest::newRow("100 000th page") << QStringLiteral("99999-x") << 320 << -1;
        // This number does not fit in 64 bits either; it has to be refused and not wrap round to a
        // valid page.
        QTest::newRow("huge number") << QStringLiteral("99999999999999999999-x") << 320 << -1;
        QTest::newRow("parent folder") << QStringLiteral("../x") << 320 << -1;
        QTest::newRow("parent folder with number") << QStringLiteral("../3-x") << 320 << -1;
        QTest::newRow("negative") << QStringLiteral("-3") << 320 << -1;
        QTest::newRow("letter first") << QStringLiteral("a-1") << 320 << -1;
        QTest::newRow("absolute path") << QStringLiteral("/etc/x") << 320 << -1;
        QTest::newRow("absolute numbered") << QStringLiteral("/3-x") << 320 << -1;
        QTest::newRow("directory") << QStringLiteral("12/") << 320 << -1;
        QTest::newRow("inside a folder") << QStringLiteral("pages/12-x") << 320 << -1;
        QTest::newRow("backslash") << QStringLiteral("12\\x") << 320 << -1;
        QTest::newRow("windows parent") << QStringLiteral("..\\3") << 320 << -1;
        // QString::toInt() by itself takes a leading plus sign or blank, so the form of the name
        // has to be checked apart from the conversion.
        QTest::newRow("plus sign") << QStringLiteral("+3-x") << 320 << -1;
        QTest::newRow("blank") << QStringLiteral(" 3-x") << 320 << -1;
        // These are digits to QChar::isDigit(), so the check has to be for ASCII digits.
        QTest::newRow("persian digits") << QStringLiteral("۱۲-x") << 320 << -1;
        QTest::newRow("empty") << QString() << 320 << -1;
        QTest::newRow("dash only") << QStringLiteral("-") << 320 << -1;
        QTest::newRow("book without pages") << QStringLiteral("0") << 0 << -1;
    }

    void pageOf()
    {
        QFETCH(QString, name);
        QFETCH(int, pagesCount);
        QFETCH(int, page);
        // Page indexes are never negative, so -1 can stand for an empty result without hiding a
        // real page.
        const std::optional<int> got = pageOfArchiveEntry(name, pagesCount);
        QCOMPARE(got.value_or(-1), page);
    }
};

QTEST_GUILESS_MAIN(TestArchiveEntry)
#include "tst_archive_entry.moc"
