/*
 * Turns a book's spec and its page data into the JSON that describes it. page() joins one page's
 * elements to its image addresses and geometry; once those objects are serialised, ebook() strings
 * the bytes together under a common head, whole or cut short. catalogueEntry() works from the spec
 * and a page count, deriving dates and rental prices. No state is kept between calls, so the
 * documents agree only as long as the same token and page indexes are passed to each.
 */
#include "generator/EbookJson.h"

#include "generator/PageTypesetter.h"

#include <QJsonDocument>

namespace pagora::storegen {

const char *const EbookJson::kBasePlaceholder = "{{BASE}}";

// A case-sensitive prefix test, so "ocr" and "ocr2" both count. page() relies on it to decide
// whether a page lists a webpSec image.
bool EbookJson::isOcrVersion(const QString &version)
{
    return version.startsWith(QStringLiteral("ocr"));
}

// Any kind other than "jpeg" and "webpSec" falls through to the plain WebP address. For token
// "abc" and page 3, "webpSec" gives {{BASE}}/books/abc/images/sec/3.webp.
QString EbookJson::imageAddress(const QString &token, int page, const QString &kind)
{
    const QString base = QString::fromLatin1(kBasePlaceholder) + QStringLiteral("/books/") + token
        + QStringLiteral("/images/");
    if (kind == QStringLiteral("jpeg"))
        return base + QString::number(page) + QStringLiteral(".jpg");
    if (kind == QStringLiteral("webpSec"))
        return base + QStringLiteral("sec/") + QString::number(page) + QStringLiteral(".webp");
    return base + QString::number(page) + QStringLiteral(".webp");
}

// The index goes unchanged into the image addresses, the page token and the index field, so image
// files must be numbered the same way. Token "abc" with index 0 gives the page token "abc-p0".
QJsonObject EbookJson::page(const BookSpec &spec, int index, const QJsonArray &elements)
{
    QJsonObject image{{QStringLiteral("webp"), imageAddress(spec.token, index, QStringLiteral("webp"))},
                      {QStringLiteral("jpeg"), imageAddress(spec.token, index, QStringLiteral("jpeg"))}};
    if (isOcrVersion(spec.version))
        image.insert(QStringLiteral("webpSec"), imageAddress(spec.token, index, QStringLiteral("webpSec")));
    const QJsonObject info{
        {QStringLiteral("width"), double(PageTypesetter::kPageWidth)},
        {QStringLiteral("height"), double(PageTypesetter::kPageHeight)},
        // top, right, bottom, left in page pixels
        {QStringLiteral("margin"), QJsonArray{PageTypesetter::kMarginTop, PageTypesetter::kMarginSide,
                                              PageTypesetter::kMarginBottom, PageTypesetter::kMarginSide}},
    };
    return QJsonObject{
        {QStringLiteral("token"), spec.token + QStringLiteral("-p") + QString::number(index)},
        {QStringLiteral("index"), index},
        {QStringLiteral("image"), image},
        {QStringLiteral("info"), info},
        {QStringLiteral("elements_v2"), elements},
    };
}

QByteArray EbookJson::ebook(const BookSpec &spec, const QList<QByteArray> &pages,
                            const QList<TocEntry> &toc, int pageLimit)
{
    // A limit beyond the end is harmless: 20 on a 12-page book gives 12. A limit of 0 gives an
    // empty pages array.
    const int count = pageLimit < 0 ? int(pages.size()) : qMin(pageLimit, int(pages.size()));
    QJsonArray tocArray;
    for (const TocEntry &entry : toc) {
        // Page numbers count from 0, so a count of 20 keeps entries for pages 0 to 19. Later ones
        // are dropped, as they would point at pages this document does not hold.
        if (entry.page < count)
            tocArray.append(QJsonObject{{QStringLiteral("page"), entry.page},
                                        {QStringLiteral("title"), entry.title}});
    }
    const QJsonObject head{
        {QStringLiteral("toc"), tocArray},
        {QStringLiteral("pages_count"), count},
        {QStringLiteral("version"), spec.version},
        {QStringLiteral("dir"), QStringLiteral("rtl")},
        {QStringLiteral("token"), spec.token},
        {QStringLiteral("status"), QStringLiteral("ready")},
    };
    // The pages are spliced in as bytes: re-parsing a few megabytes of words only to write them
    // out again would cost more than everything else here.
    QByteArray out = QJsonDocument(head).toJson(QJsonDocument::Compact);
    // Compact output ends exactly at the brace, with no newline after it, so one byte is enough.
    // The head always has members, which is why the text added next can start with a comma.
    out.chop(1); // the closing brace
    out += ",\"pages\":[";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out += ',';
        // The bytes are not checked here: each entry must already be one complete JSON object, or
        // the whole document becomes unreadable.
        out += pages.at(i);
    }
    out += "]}";
    return out;
}

QJsonObject EbookJson::catalogueEntry(const BookSpec &spec, int pages)
{
    auto list = [](const QStringList &names) { return QJsonArray::fromStringList(names); };
    // A negative price means no e-book, and the rental prices then become -1 too. Otherwise the
    // multiplication comes before the division, since 35 / 100 alone is 0 in integers: 999 gives
    // 34965 / 100 = 349, rounded down. With a 32-bit int, prices up to 30678337 keep the 70
    // percent product in range.
    const int ebook = spec.ebookPrice;
    // The year is a Solar Hijri one; adding 621 gives the Gregorian year in which it begins,
    // around 21 March, so 1402 becomes 2023-03-21. A print price of 0 still counts as having a
    // print edition; only a negative one does not.
    return QJsonObject{
        {QStringLiteral("token"), spec.token},
        {QStringLiteral("title"), spec.title},
        {QStringLiteral("subtitle"), spec.subtitle},
        {QStringLiteral("subject"), spec.subject},
        {QStringLiteral("pages"), pages},
        {QStringLiteral("preview_pages"), qMin(pages, kPreviewPages)},
        {QStringLiteral("version"), spec.version},
        {QStringLiteral("dir"), QStringLiteral("rtl")},
        {QStringLiteral("lang"), QStringLiteral("fa")},
        {QStringLiteral("writers"), list(spec.writers)},
        {QStringLiteral("translators"), list(spec.translators)},
        {QStringLiteral("publisher"), spec.publisher},
        {QStringLiteral("year"), spec.year},
        {QStringLiteral("published_at"), QStringLiteral("%1-03-21").arg(spec.year + 621)},
        {QStringLiteral("edition"), spec.edition},
        {QStringLiteral("nobat_chap"), spec.edition},
        {QStringLiteral("isbn"), spec.isbn},
        {QStringLiteral("description"), spec.descriptionHtml},
        {QStringLiteral("cover"), QStringLiteral("covers/") + spec.token + QStringLiteral(".jpg")},
        {QStringLiteral("price"), spec.price},
        {QStringLiteral("ebook_price"), ebook},
        {QStringLiteral("print_price"), spec.printPrice},
        {QStringLiteral("print_book"), spec.printPrice >= 0},
        {QStringLiteral("rent_3_price"), ebook < 0 ? -1 : ebook * 35 / 100},
        {QStringLiteral("rent_6_price"), ebook < 0 ? -1 : ebook * 50 / 100},
        {QStringLiteral("rent_12_price"), ebook < 0 ? -1 : ebook * 70 / 100},
        {QStringLiteral("rent_1_week_price"), ebook < 0 ? -1 : ebook * 15 / 100},
        {QStringLiteral("dimension"), spec.dimension},
        {QStringLiteral("cover_type"), spec.coverType},
    };
}

} // namespace pagora::storegen
