/*
 * Holds the demo catalogue as literal data and turns each row into a BookSpec. Every spec here
 * goes through book(), which copies the facts given and derives the rest: the e-book price, the
 * print price and an ISBN. books() builds the full list and either returns it or cuts three
 * shortened books from it by position; printOnly() starts from the same helper and then overrides
 * what differs for a title without pages. Nothing is kept between calls, so both lists come out
 * the same each time.
 */
#include "generator/BookCatalogue.h"

namespace pagora::storegen {

namespace {

// Parameters are positional and several neighbours share a type, so the compiler will not notice
// year and pages swapped, or title and subtitle. Fields not set here keep the BookSpec defaults:
// edition 1 and the default page size and binding. The token must be plain ASCII and unique,
// because the generator uses it as the book's folder name and its cover's file name.
BookSpec book(const char *token, const char *subjectKey, const QString &title, const QString &subtitle,
              const QString &subject, const QStringList &writers, const QStringList &translators,
              const QString &publisher, int year, int pages, const char *version, int price,
              QColor color, const QString &about)
{
    BookSpec spec;
    spec.token = QString::fromLatin1(token);
    spec.subjectKey = QString::fromLatin1(subjectKey);
    spec.title = title;
    spec.subtitle = subtitle;
    spec.subject = subject;
    spec.writers = writers;
    spec.translators = translators;
    spec.publisher = publisher;
    spec.year = year;
    spec.targetPages = pages;
    spec.version = QString::fromLatin1(version);
    spec.price = price;
    // The e-book costs 60% of the print price, in integer arithmetic: 385000 becomes 231000.
    // Multiplying before dividing matters, since 6 / 10 on its own would be 0.
    spec.ebookPrice = price * 6 / 10;
    spec.printPrice = price;
    spec.coverColor = color;
    spec.descriptionHtml = about;
    // A valid ISBN-13 with the 978-600 prefix, derived from the token so it stays stable.
    quint32 h = 2166136261u;
    // A 32-bit FNV-1a hash of the token's bytes; the unsigned product wraps on overflow, which the
    // hash relies on. The same token gives the same ISBN in the small and the full catalogue,
    // while renaming a token changes its ISBN.
    for (const char *c = token; *c; ++c)
        h = (h ^ quint8(*c)) * 16777619u;
    // Six digits follow the prefix, padded with zeros so that exactly twelve exist for the loop
    // below to read. A remainder of 42 gives 978600000042.
    QString digits = QStringLiteral("978600") + QStringLiteral("%1").arg(h % 1000000, 6, 10, QLatin1Char('0'));
    int sum = 0;
    // Check digit of ISBN-13: digits at even indexes weigh 1, those at odd indexes 3. For
    // 978600000042 the prefix adds 56 and the rest 4 + 2 * 3 = 10, so the sum is 66 and the check
    // digit 10 - 6 = 4.
    for (int i = 0; i < 12; ++i)
        sum += (digits.at(i).digitValue()) * (i % 2 ? 3 : 1);
    // The outer % 10 covers a sum that is already a multiple of ten, where 10 - 0 would otherwise
    // append two digits instead of a single 0.
    digits += QString::number((10 - sum % 10) % 10);
    spec.isbn = digits;
    return spec;
}

// Both texts go into the markup unescaped, so inline tags such as <b> and <i> in them keep
// working; a literal < or & would have to be written as an entity. The fixed heading separates the
// short lead from the longer second paragraph.
QString about(const QString &first, const QString &second)
{
    return QStringLiteral("<p>") + first + QStringLiteral("</p><h2>دربارهٔ این کتاب</h2><p>") + second
        + QStringLiteral("</p>");
}

} // namespace

QList<BookSpec> BookCatalogue::books(bool small)
{
    // Order matters: the small catalogue picks entries 0, 1 and 5 by position, so inserting or
    // moving a row above those changes which books it holds. Entry 1 is the one whose version
    // starts with "ocr", which makes the generator write its extra grey images; the others are
    // "v2".
    QList<BookSpec> all = {
        book("pgb01calculus", "calculus", QStringLiteral("حساب دیفرانسیل و انتگرال"),
             QStringLiteral("با کاربردهایی در مهندسی و علوم پایه"), QStringLiteral("ریاضیات"),
             {QStringLiteral("مهرداد صالحی"), QStringLiteral("نسرین کاویانی")}, {},
             QStringLiteral("نشر دانش‌گستر"), 1401, 320, "v2", 385000, QColor(0x1d, 0x4e, 0x89),
             about(QStringLiteral("درسنامه‌ای کامل برای درس‌های ریاضی عمومی ۱ و ۲ با <b>صدها مثال حل‌شده</b> و تمرین."),
                   QStringLiteral("از حد و پیوستگی تا معادلات دیفرانسیل مقدماتی، با زبانی روشن و نمودارهای فراوان."))),
        book("pgb02physics", "physics", QStringLiteral("فیزیک پایه: مکانیک و گرما"), QString(),
             QStringLiteral("فیزیک"), {QStringLiteral("علی‌رضا توانا")}, {},
             QStringLiteral("انتشارات پرتو"), 1399, 40, "ocr1", 240000, QColor(0x8a, 0x2d, 0x1f),
             about(QStringLiteral("مفهوم‌های بنیادی مکانیک و گرما برای دانشجویان سال نخست."),
                   QStringLiteral("هر فصل با آزمایشی ساده آغاز می‌شود و با <i>پرسش‌های مفهومی</i> پایان می‌یابد."))),
        book("pgb03algorithms", "algorithms", QStringLiteral("طراحی و تحلیل الگوریتم‌ها"),
             QStringLiteral("ویراست دوم"), QStringLiteral("مهندسی کامپیوتر"),
             {QStringLiteral("Daniel Whitmore")}, {QStringLiteral("سارا نیک‌نام")},
             QStringLiteral("نشر دانش‌گستر"), 1400, 44, "v2", 310000, QColor(0x2e, 0x6b, 0x3f),
             about(QStringLiteral("از مرتب‌سازی تا الگوریتم‌های گراف، با شبه‌کد و تحلیل زمان اجرا."),
                   QStringLiteral("مناسب برای درس طراحی الگوریتم و آمادگی آزمون کارشناسی ارشد."))),
        book("pgb04economics", "economics", QStringLiteral("مبانی اقتصاد خرد"), QString(),
             QStringLiteral("اقتصاد"), {QStringLiteral("پریسا رهنما")}, {},
             QStringLiteral("نشر نگاه نو"), 1398, 36, "v2", 198000, QColor(0x7a, 0x5c, 0x12),
             about(QStringLiteral("عرضه و تقاضا، کشش، رفتار مصرف‌کننده و ساختار بازار."),
                   QStringLiteral("با مثال‌هایی از بازارهای ایران."))),
        book("pgb05psychology", "psychology", QStringLiteral("روان‌شناسی رشد"),
             QStringLiteral("از کودکی تا سالمندی"), QStringLiteral("روان‌شناسی"),
             {QStringLiteral("مریم فرهادی"), QStringLiteral("کامران بهشتی")}, {},
             QStringLiteral("انتشارات پرتو"), 1402, 34, "v2", 265000, QColor(0x6b, 0x2f, 0x74),
             about(QStringLiteral("دگرگونی‌های شناختی، عاطفی و اجتماعی انسان در گذر عمر."),
                   QStringLiteral("با مرور نظریه‌های پیاژه، ویگوتسکی و اریکسون."))),
        book("pgb06literature", "literature", QStringLiteral("درآمدی بر نقد ادبی"), QString(),
             QStringLiteral("ادبیات"), {QStringLiteral("هوشنگ امیری")}, {},
             QStringLiteral("نشر نگاه نو"), 1397, 30, "v2", 175000, QColor(0x9c, 0x3b, 0x57),
             about(QStringLiteral("آشنایی با رویکردهای اصلی نقد ادبی و خوانش متن‌های فارسی."),
                   QStringLiteral("از صورت‌گرایی تا نقد خواننده‌محور."))),
        book("pgb07statistics", "statistics", QStringLiteral("آمار و احتمال مهندسی"), QString(),
             QStringLiteral("آمار"), {QStringLiteral("فرزانه قاسمی")}, {},
             QStringLiteral("نشر دانش‌گستر"), 1400, 38, "v2", 228000, QColor(0x0f, 0x6e, 0x74),
             about(QStringLiteral("احتمال، متغیرهای تصادفی، برآورد و رگرسیون."),
                   QStringLiteral("با تمرین‌هایی برای کار با داده‌های واقعی."))),
        book("pgb08chemistry", "chemistry", QStringLiteral("شیمی عمومی"), QString(),
             QStringLiteral("شیمی"), {QStringLiteral("Helen Marsh")}, {QStringLiteral("رضا یزدانی")},
             QStringLiteral("انتشارات پرتو"), 1396, 32, "v2", 214000, QColor(0x2f, 0x5d, 0x8a),
             about(QStringLiteral("ساختار اتم، پیوند، واکنش‌ها و محلول‌ها."),
                   QStringLiteral("برای دانشجویان رشته‌های علوم پایه و مهندسی."))),
        book("pgb09biology", "biology", QStringLiteral("زیست‌شناسی یاخته"), QString(),
             QStringLiteral("زیست‌شناسی"), {QStringLiteral("نیلوفر شریفی")}, {},
             QStringLiteral("نشر آینده"), 1401, 30, "v2", 236000, QColor(0x3c, 0x7a, 0x2b),
             about(QStringLiteral("از غشای یاخته تا بیان ژن."),
                   QStringLiteral("با تصویرهای آموزشی فراوان."))),
        book("pgb10sociology", "sociology", QStringLiteral("جامعه‌شناسی شهری"), QString(),
             QStringLiteral("علوم اجتماعی"), {QStringLiteral("بهرام کیانی")}, {},
             QStringLiteral("نشر آینده"), 1399, 28, "v2", 168000, QColor(0x55, 0x55, 0x66),
             about(QStringLiteral("شهر، محله و فضای عمومی از نگاه جامعه‌شناسی."),
                   QStringLiteral("با نمونه‌هایی از شهرهای ایران."))),
        book("pgb11history", "history", QStringLiteral("تاریخ علم"),
             QStringLiteral("از بابل تا سدهٔ بیستم"), QStringLiteral("تاریخ"),
             {QStringLiteral("شیرین مستوفی")}, {}, QStringLiteral("نشر نگاه نو"), 1395, 30, "v2",
             189000, QColor(0x73, 0x4a, 0x2a),
             about(QStringLiteral("روایتی خواندنی از شیوه‌های شناخت جهان."),
                   QStringLiteral("با فصل‌هایی دربارهٔ دانشمندان ایرانی."))),
        book("pgb12logic", "logic", QStringLiteral("منطق و روش تحقیق"), QString(),
             QStringLiteral("فلسفه"), {QStringLiteral("امید حسینی")}, {},
             QStringLiteral("نشر دانش‌گستر"), 1402, 28, "v2", 155000, QColor(0x33, 0x44, 0x77),
             about(QStringLiteral("استدلال، مغالطه‌ها و طراحی پژوهش."),
                   QStringLiteral("برای دانشجویان همهٔ رشته‌ها."))),
    };
    if (!small)
        return all;

    // Seconds rather than a minute: three short books, one of each kind the reader handles
    // differently (a plain v2 book, an "ocr" book served with webpSec images, a second v2 book).
    QList<BookSpec> few = {all.at(0), all.at(1), all.at(5)};
    // Changes the copies in the new list only. Calculus drops from 320 pages to 26, physics from
    // 40 to 24 and literature from 30 to 25. These are targets rather than exact counts, as the
    // composer runs on to the end of a section.
    few[0].targetPages = 26;
    few[1].targetPages = 24;
    few[2].targetPages = 25;
    return few;
}

QList<BookSpec> BookCatalogue::printOnly()
{
    // Page target 0 and an empty version, since the generator never composes or renders these
    // specs and only paints their cover. The description is passed as finished HTML instead of
    // going through about(), so it has no heading.
    BookSpec atlas = book("pgx-print-atlas", "geography", QStringLiteral("اطلس مصور جغرافیا"),
                          QStringLiteral("نسخه چاپی"), QStringLiteral("جغرافیا"), {QStringLiteral("پرویز نقشه‌کش")},
                          {}, QStringLiteral("نشر نقشه‌نگار"), 1400, 0, "", 420000, QColor(0x1f, 0x6f, 0x5c),
                          QStringLiteral("<p>اطلسی بزرگ با نقشه‌های رنگی که تنها به شکل چاپی منتشر شده است.</p>"));
    // Replaces the 252000 that book() derived from the price; -1 marks the e-book as not offered,
    // while the print price stays at 420000.
    atlas.ebookPrice = -1;
    atlas.isbn = QStringLiteral("9786001234567");
    atlas.dimension = QStringLiteral("رحلی");
    atlas.coverType = QStringLiteral("گالینگور");
    return {atlas};
}

} // namespace pagora::storegen
