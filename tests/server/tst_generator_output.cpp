// The catalogue folder as pagora-store serves it: JSON shapes as the client decodes them
// strictly, image files behind every address, the preview, the archive entries, the search text
// and the folder's use as a cache.
#include "generator/CatalogueGenerator.h"
#include "generator/GuiSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

#include <cmath>
#include <thread>

namespace {

// A missing file and malformed JSON both give a null document, so callers see empty objects or
// arrays and fail on their next check.
QJsonDocument readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    return error.error == QJsonParseError::NoError ? doc : QJsonDocument();
}

// JSON has a single number type, so wholeness is tested on the value: 3 and 3.0 pass, while 3.5,
// the string "3" and a missing key fail.
bool isInteger(const QJsonValue &value)
{
    return value.isDouble() && std::floor(value.toDouble()) == value.toDouble();
}

// The order is left, top, right, bottom, each from 0 to 1. [0.1, 0.2, 0.5, 0.3] passes; [0.5, 0.2,
// 0.1, 0.3] fails because left is not below right, and a box without area fails for the same
// reason.
bool isFractionBox(const QJsonValue &value)
{
    const QJsonArray box = value.toArray();
    if (!value.isArray() || box.size() != 4)
        return false;
    for (const QJsonValue &v : box)
        if (!v.isDouble() || v.toDouble() < 0 || v.toDouble() > 1)
            return false;
    return box[0].toDouble() < box[2].toDouble() && box[1].toDouble() < box[3].toDouble();
}

// An unreadable file gives the same empty result as an empty one.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// One small catalogue is generated in initTestCase() and read by all the tests after it. QtTest
// runs the slots in the order of their declaration, and that matters: the content tests and
// completeFolderIsReused() need the folder intact, while halfWrittenFolderIsRegenerated() deletes
// parts of it and so comes later.
class GeneratorOutputTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void catalogueListsTheBooks();
    void ebookDocumentDecodesStrictly_data();
    void ebookDocumentDecodesStrictly();
    void pageDocumentsMatchTheEbook_data();
    void pageDocumentsMatchTheEbook();
    void imagesExistBehindEveryAddress_data();
    void imagesExistBehindEveryAddress();
    void previewHoldsTheFirstTwentyPages_data();
    void previewHoldsTheFirstTwentyPages();
    void archiveEntriesArePageImages_data();
    void archiveEntriesArePageImages();
    void searchTextListsThePageWords_data();
    void searchTextListsThePageWords();
    void completeFolderIsReused();
    void halfWrittenFolderIsRegenerated();
    void unwritableFolderIsAnError();

private:
    void addBookRows();
    QString bookDir(const QString &token) const { return m_dir.filePath(QStringLiteral("books/") + token); }

    // Owns everything that the tests write and removes it when the test object is destroyed.
    QTemporaryDir m_tmp;
    QDir m_dir;
    // The book list, read once from catalogue.json and kept in memory, so it remains usable after
    // a test has deleted that file.
    QJsonArray m_books;
};

void GeneratorOutputTest::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    // This subfolder does not exist yet, so the generator has to create it as well as fill it.
    m_dir = QDir(m_tmp.filePath(QStringLiteral("catalogue")));
    QString error;
    QVERIFY2(pagora::storegen::generateCatalogue(m_dir.path(), true, &error), qPrintable(error));
    m_books = readJson(m_dir.filePath(QStringLiteral("catalogue.json"))).object().value(QStringLiteral("books")).toArray();
    // Also catches an unreadable catalogue.json, which would leave the list empty and the
    // data-driven tests without rows.
    QCOMPARE(m_books.size(), 3);
}

// One row per book, named after its token so that a failure tells which book it was. Tests that
// need only the token simply do not fetch the version.
void GeneratorOutputTest::addBookRows()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("version");
    for (const QJsonValue &book : std::as_const(m_books)) {
        const QString token = book.toObject().value(QStringLiteral("token")).toString();
        QTest::newRow(qPrintable(token)) << token << book.toObject().value(QStringLiteral("version")).toString();
    }
}

void GeneratorOutputTest::catalogueListsTheBooks()
{
    const QJsonObject catalogue = readJson(m_dir.filePath(QStringLiteral("catalogue.json"))).object();
    QCOMPARE(catalogue.value(QStringLiteral("version")).toInt(), pagora::storegen::generatorVersion());
    QCOMPARE(catalogue.value(QStringLiteral("small")).toBool(), true);
    bool ocr = false;
    for (const QJsonValue &value : std::as_const(m_books)) {
        const QJsonObject book = value.toObject();
        // The key doubles as the failure message and so names the field that is missing or has the
        // wrong type.
        for (const char *key : {"token", "title", "subject", "version", "publisher", "description", "cover", "isbn"})
            QVERIFY2(book.value(QLatin1String(key)).isString(), key);
        for (const char *key : {"pages", "year", "price", "ebook_price", "print_price", "rent_3_price",
                                "rent_6_price", "rent_12_price", "edition"})
            QVERIFY2(isInteger(book.value(QLatin1String(key))), key);
        QVERIFY(book.value(QStringLiteral("writers")).isArray());
        QVERIFY(book.value(QStringLiteral("translators")).isArray());
        const int pages = book.value(QStringLiteral("pages")).toInt();
        // The lower bound carries weight: the preview test expects twenty pages from each book.
        QVERIFY2(pages >= 20 && pages <= 32, qPrintable(QString::number(pages)));
        const QString version = book.value(QStringLiteral("version")).toString();
        QVERIFY(version == QStringLiteral("v2") || version.startsWith(QStringLiteral("ocr")));
        ocr = ocr || version.startsWith(QStringLiteral("ocr"));
        const QString cover = book.value(QStringLiteral("cover")).toString();
        // Relative to the catalogue folder and derived from the token, so a book "abc" has
        // covers/abc.jpg.
        QCOMPARE(cover, QStringLiteral("covers/%1.jpg").arg(book.value(QStringLiteral("token")).toString()));
        QImageReader reader(m_dir.filePath(cover));
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        // format() only identifies the file type; read() decodes the picture itself.
        QVERIFY(!reader.read().isNull());
    }
    // At least one OCR book must be present, or the webpSec and images/sec cases in the tests
    // below would go unchecked.
    QVERIFY(ocr);
}

void GeneratorOutputTest::ebookDocumentDecodesStrictly_data()
{
    addBookRows();
}

void GeneratorOutputTest::ebookDocumentDecodesStrictly()
{
    QFETCH(QString, token);
    QFETCH(QString, version);
    const QJsonDocument doc = readJson(bookDir(token) + QStringLiteral("/ebook.json"));
    QVERIFY(doc.isObject());
    const QJsonObject ebook = doc.object();
    QVERIFY(isInteger(ebook.value(QStringLiteral("pages_count"))));
    for (const char *key : {"version", "dir", "token", "status"})
        QVERIFY2(ebook.value(QLatin1String(key)).isString(), key);
    QCOMPARE(ebook.value(QStringLiteral("version")).toString(), version);
    QCOMPARE(ebook.value(QStringLiteral("token")).toString(), token);

    const QJsonArray pages = ebook.value(QStringLiteral("pages")).toArray();
    // pages_count is stored separately from the array, so the two could drift apart.
    QCOMPARE(pages.size(), ebook.value(QStringLiteral("pages_count")).toInt());
    const QJsonArray toc = ebook.value(QStringLiteral("toc")).toArray();
    QVERIFY(toc.size() >= 3);
    for (const QJsonValue &entry : toc) {
        const QJsonObject object = entry.toObject();
        QVERIFY(isInteger(object.value(QStringLiteral("page"))));
        // Page numbers start at 0, so the number of pages is itself already out of range.
        QVERIFY(object.value(QStringLiteral("page")).toInt() < pages.size());
        QVERIFY(object.value(QStringLiteral("title")).isString());
    }

    int words = 0;
    int figures = 0;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QJsonObject page = pages[i].toObject();
        QVERIFY(isInteger(page.value(QStringLiteral("index"))));
        // The index has to equal the position in the array, because page files and image names are
        // looked up by that number.
        QCOMPARE(page.value(QStringLiteral("index")).toInt(), int(i));
        QVERIFY(page.value(QStringLiteral("token")).isString());
        const QJsonObject image = page.value(QStringLiteral("image")).toObject();
        QVERIFY(image.value(QStringLiteral("webp")).isString());
        QVERIFY(image.value(QStringLiteral("jpeg")).isString());
        // Works both ways: an OCR book must have the extra image, and any other book must not
        // carry the key.
        QCOMPARE(image.contains(QStringLiteral("webpSec")), version.startsWith(QStringLiteral("ocr")));
        const QJsonObject info = page.value(QStringLiteral("info")).toObject();
        QVERIFY(info.value(QStringLiteral("width")).isDouble());
        QVERIFY(info.value(QStringLiteral("height")).isDouble());
        QVERIFY(info.value(QStringLiteral("margin")).isArray());
        for (const QJsonValue &m : info.value(QStringLiteral("margin")).toArray())
            QVERIFY(m.isDouble());

        QVERIFY(page.value(QStringLiteral("elements_v2")).isArray());
        // Word ids run through the whole page and start again on the next. With elements of three
        // and two words the ids are 1, 2, 3 and then 4, 5; numbering afresh in each element would
        // fail.
        int id = 0;
        for (const QJsonValue &value : page.value(QStringLiteral("elements_v2")).toArray()) {
            const QJsonObject element = value.toObject();
            QVERIFY(isFractionBox(element.value(QStringLiteral("boundary"))));
            QVERIFY(element.value(QStringLiteral("dir")).isString());
            QVERIFY(element.value(QStringLiteral("type")).isString());
            // A missing "words" key is reserved for figures. A text element that lost its words
            // would stop here instead of being skipped unnoticed.
            if (!element.contains(QStringLiteral("words"))) {
                QCOMPARE(element.value(QStringLiteral("type")).toString(), QStringLiteral("figure"));
                ++figures;
                continue;
            }
            QVERIFY(element.value(QStringLiteral("words")).isArray());
            for (const QJsonValue &w : element.value(QStringLiteral("words")).toArray()) {
                const QJsonObject word = w.toObject();
                QVERIFY(isInteger(word.value(QStringLiteral("id"))));
                QCOMPARE(word.value(QStringLiteral("id")).toInt(), ++id);
                QVERIFY(word.value(QStringLiteral("str")).isString());
                QVERIFY(!word.value(QStringLiteral("str")).toString().isEmpty());
                QVERIFY(isFractionBox(word.value(QStringLiteral("boundary"))));
                const QString dir = word.value(QStringLiteral("dir")).toString();
                QVERIFY2(dir == QStringLiteral("rtl") || dir == QStringLiteral("ltr"), qPrintable(dir));
                ++words;
            }
        }
    }
    // An average over the book, since a figure page has no words and a title page may have few: 24
    // pages need more than 3600 words.
    QVERIFY(words > pages.size() * 150);
    QVERIFY(figures >= 1);
}

void GeneratorOutputTest::pageDocumentsMatchTheEbook_data()
{
    addBookRows();
}

// Compares each single page file with the matching entry of ebook.json as a whole object, so a
// field present on one side only is a failure too.
void GeneratorOutputTest::pageDocumentsMatchTheEbook()
{
    QFETCH(QString, token);
    const QJsonArray pages = readJson(bookDir(token) + QStringLiteral("/ebook.json")).object().value(QStringLiteral("pages")).toArray();
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QJsonDocument page = readJson(bookDir(token) + QStringLiteral("/pages/%1.json").arg(i));
        QVERIFY(page.isObject());
        QCOMPARE(page.object(), pages[i].toObject());
    }
    // The files run from 0.json to one below the page count. One more would be a numbering slip or
    // a leftover.
    QVERIFY(!QFileInfo::exists(bookDir(token) + QStringLiteral("/pages/%1.json").arg(pages.size())));
}

void GeneratorOutputTest::imagesExistBehindEveryAddress_data()
{
    addBookRows();
}

void GeneratorOutputTest::imagesExistBehindEveryAddress()
{
    QFETCH(QString, token);
    const QJsonArray pages = readJson(bookDir(token) + QStringLiteral("/ebook.json")).object().value(QStringLiteral("pages")).toArray();
    // The placeholder is expected literally in the stored files; it has not been replaced by a
    // server address at this stage.
    const QString prefix = QStringLiteral("{{BASE}}/books/%1/images/").arg(token);
    for (const QJsonValue &value : pages) {
        const QJsonObject page = value.toObject();
        const QJsonObject image = page.value(QStringLiteral("image")).toObject();
        const QJsonObject info = page.value(QStringLiteral("info")).toObject();
        // Goes through whatever variants the page lists, so the additional image of OCR books is
        // checked without a case of its own.
        for (auto it = image.begin(); it != image.end(); ++it) {
            const QString address = it.value().toString();
            QVERIFY2(address.startsWith(prefix), qPrintable(address));
            // The address below {{BASE}}/ is the file's path in the catalogue folder.
            const QString path = m_dir.filePath(address.mid(QStringLiteral("{{BASE}}/").size()));
            QImageReader reader(path);
            // Any key other than "jpeg" has to lead to a WebP file.
            QCOMPARE(reader.format(), it.key() == QStringLiteral("jpeg") ? QByteArray("jpeg") : QByteArray("webp"));
            // All variants must share the one size given in info, because word boxes are fractions
            // and have to fit whichever image is shown.
            QCOMPARE(reader.size(), QSize(info.value(QStringLiteral("width")).toInt(), info.value(QStringLiteral("height")).toInt()));
        }
    }
}

void GeneratorOutputTest::previewHoldsTheFirstTwentyPages_data()
{
    addBookRows();
}

void GeneratorOutputTest::previewHoldsTheFirstTwentyPages()
{
    QFETCH(QString, token);
    const QJsonObject ebook = readJson(bookDir(token) + QStringLiteral("/ebook.json")).object();
    const QJsonObject preview = readJson(bookDir(token) + QStringLiteral("/preview.json")).object();
    QCOMPARE(preview.value(QStringLiteral("pages_count")).toInt(), 20);
    const QJsonArray pages = preview.value(QStringLiteral("pages")).toArray();
    // Makes the indexing in the loop below valid for the preview's pages.
    QCOMPARE(pages.size(), 20);
    const QJsonArray all = ebook.value(QStringLiteral("pages")).toArray();
    for (int i = 0; i < 20; ++i) {
        // Preview pages are full copies of the first entries in ebook.json, not a reduced form.
        QCOMPARE(pages[i].toObject(), all[i].toObject());
        // A preview shows the JPEG images.
        QVERIFY(!pages[i].toObject().value(QStringLiteral("image")).toObject().value(QStringLiteral("jpeg")).toString().isEmpty());
    }
    // Contents entries beyond the excerpt have to be left out. Pages count from 0, so 19 is the
    // last valid target.
    for (const QJsonValue &entry : preview.value(QStringLiteral("toc")).toArray())
        QVERIFY(entry.toObject().value(QStringLiteral("page")).toInt() < 20);
    QCOMPARE(preview.value(QStringLiteral("token")).toString(), token);
    QCOMPARE(preview.value(QStringLiteral("version")), ebook.value(QStringLiteral("version")));
}

void GeneratorOutputTest::archiveEntriesArePageImages_data()
{
    addBookRows();
}

void GeneratorOutputTest::archiveEntriesArePageImages()
{
    QFETCH(QString, token);
    QFETCH(QString, version);
    const int pages = readJson(bookDir(token) + QStringLiteral("/ebook.json")).object().value(QStringLiteral("pages_count")).toInt();
    int code = 0;
    // Read-only mode does not create an archive, so a missing file gives a null pointer here.
    zip_t *archive = zip_open(QFile::encodeName(bookDir(token) + QStringLiteral("/archive.zip")).constData(), ZIP_RDONLY, &code);
    QVERIFY(archive);
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    QCOMPARE(count, zip_int64_t(pages));
    // Page number, dash, a name without any slash, then the extension: "12-abc.webp" gives page
    // 12, while an entry inside a folder does not match.
    const QRegularExpression pattern(QStringLiteral("^(\\d+)-[^/\\\\]+\\.webp$"));
    // Together with the entry count and the range check this proves that each page occurs exactly
    // once: as many entries as pages, all in range, and no number repeated.
    QSet<int> seen;
    const bool ocr = version.startsWith(QStringLiteral("ocr"));
    for (zip_int64_t i = 0; i < count; ++i) {
        // A failed name lookup returns null, which becomes an empty string and then fails the
        // pattern.
        const QString name = QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), 0));
        const QRegularExpressionMatch match = pattern.match(name);
        QVERIFY2(match.hasMatch(), qPrintable(name));
        const int page = match.captured(1).toInt();
        QVERIFY(page >= 0 && page < pages);
        seen.insert(page);
        // The bytes are the page image the reader would fetch for that page.
        zip_stat_t stat;
        // The size reported here is the uncompressed one, which is what the buffer has to hold.
        QCOMPARE(zip_stat_index(archive, zip_uint64_t(i), 0, &stat), 0);
        QByteArray bytes(qsizetype(stat.size), '\0');
        zip_file_t *file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        QVERIFY(file);
        // Compared as a signed number because zip_fread() reports an error as -1.
        QCOMPARE(zip_fread(file, bytes.data(), stat.size), zip_int64_t(stat.size));
        zip_fclose(file);
        // For OCR books the archive packs the images from the "sec" folder, for the others the
        // plain page images.
        const QString expected = bookDir(token) + (ocr ? QStringLiteral("/images/sec/%1.webp") : QStringLiteral("/images/%1.webp")).arg(page);
        QVERIFY(bytes == fileBytes(expected));
    }
    zip_close(archive);
    QCOMPARE(seen.size(), pages);
}

void GeneratorOutputTest::searchTextListsThePageWords_data()
{
    addBookRows();
}

void GeneratorOutputTest::searchTextListsThePageWords()
{
    QFETCH(QString, token);
    const QJsonArray pages = readJson(bookDir(token) + QStringLiteral("/ebook.json")).object().value(QStringLiteral("pages")).toArray();
    const QJsonDocument doc = readJson(bookDir(token) + QStringLiteral("/text.json"));
    QVERIFY(doc.isArray());
    const QJsonArray texts = doc.array();
    QCOMPARE(texts.size(), pages.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QJsonObject entry = texts[i].toObject();
        QVERIFY(isInteger(entry.value(QStringLiteral("page"))));
        QCOMPARE(entry.value(QStringLiteral("page")).toInt(), int(i));
        QVERIFY(entry.value(QStringLiteral("text")).isString());
        QStringList words;
        // Elements without words, such as figures, add nothing, so the list of a figure page stays
        // empty.
        for (const QJsonValue &element : pages[i].toObject().value(QStringLiteral("elements_v2")).toArray())
            for (const QJsonValue &word : element.toObject().value(QStringLiteral("words")).toArray())
                words.append(word.toObject().value(QStringLiteral("str")).toString());
        // The n-th space-separated token of the text is the n-th word of the page.
        const QString text = entry.value(QStringLiteral("text")).toString();
        // Splitting an empty string gives a list with one empty string, not an empty list, so a
        // page without text needs its own case. A doubled space would produce an empty token and
        // fail the comparison.
        QCOMPARE(text.isEmpty() ? QStringList() : text.split(QLatin1Char(' ')), words);
    }
}

void GeneratorOutputTest::completeFolderIsReused()
{
    const QString catalogue = m_dir.filePath(QStringLiteral("catalogue.json"));
    // An unchanged time stamp shows that the second call did not write catalogue.json again.
    const QDateTime before = QFileInfo(catalogue).lastModified();
    QElapsedTimer timer;
    timer.start();
    QString error;
    QVERIFY2(pagora::storegen::generateCatalogue(m_dir.path(), true, &error), qPrintable(error));
    QCOMPARE(QFileInfo(catalogue).lastModified(), before);
    // A time limit on top of the time stamp, which would not reveal pages rendered again while
    // catalogue.json was left alone.
    QVERIFY(timer.elapsed() < 2000);
}

void GeneratorOutputTest::halfWrittenFolderIsRegenerated()
{
    // An interrupted run leaves pages but no catalogue.json; a foreign file in the folder stays.
    QFile::remove(m_dir.filePath(QStringLiteral("catalogue.json")));
    const QString token = m_books.first().toObject().value(QStringLiteral("token")).toString();
    // Removing one more file lets the check at the end show that the book itself was produced
    // again, and not only the list.
    QFile::remove(bookDir(token) + QStringLiteral("/archive.zip"));
    QFile foreign(m_dir.filePath(QStringLiteral("server.sqlite")));
    QVERIFY(foreign.open(QIODevice::WriteOnly));
    foreign.write("keep");
    foreign.close();

    // Two stores starting at once on the same folder: one renders, the other waits and reuses.
    QString errors[2];
    bool ok[2] = {false, false};
    std::thread first([&] { ok[0] = pagora::storegen::generateCatalogue(m_dir.path(), true, &errors[0]); });
    std::thread second([&] { ok[1] = pagora::storegen::generateCatalogue(m_dir.path(), true, &errors[1]); });
    first.join();
    second.join();
    QVERIFY2(ok[0], qPrintable(errors[0]));
    QVERIFY2(ok[1], qPrintable(errors[1]));
    QVERIFY(QFileInfo::exists(m_dir.filePath(QStringLiteral("catalogue.json"))));
    // Whichever call finishes last must not leave the lock behind, or it would stand in the way of
    // a later run.
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral(".catalogue.lock"))));
    QVERIFY(QFileInfo::exists(bookDir(token) + QStringLiteral("/archive.zip")));
    QCOMPARE(fileBytes(m_dir.filePath(QStringLiteral("server.sqlite"))), QByteArray("keep"));
}

// The path is already taken by a file, so no folder can be created there whatever rights the user
// has; a test built on permissions would not fail for an administrator.
void GeneratorOutputTest::unwritableFolderIsAnError()
{
    // A regular file where the folder should be.
    const QString path = m_tmp.filePath(QStringLiteral("not-a-folder"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QString error;
    QVERIFY(!pagora::storegen::generateCatalogue(path, true, &error));
    // A failed call has to explain itself, since callers show this text.
    QVERIFY(!error.isEmpty());
}

QTEST_MAIN(GeneratorOutputTest)
#include "tst_generator_output.moc"
