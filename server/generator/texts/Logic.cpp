/*
 * Supplies the Persian prose for the logic subject as a filled SubjectText, returned by value.
 */
#include "generator/texts/SubjectTexts.h"

namespace pagora::storegen::texts {

SubjectText logic()
{
    SubjectText t;
    // subjectText() compares this string exactly; with another spelling, a request for "logic"
    // would get the first subject instead.
    t.key = QStringLiteral("logic");
    t.figureKind = 10;
    // Argument and validity, propositional logic, fallacies, induction and science, research
    // design. The paragraphs below take up these five topics in the same order.
    t.chapterTitles = {
        QStringLiteral("استدلال و اعتبار"),
        QStringLiteral("منطق گزاره‌ها"),
        QStringLiteral("مغالطه‌ها"),
        QStringLiteral("استقرا و علم"),
        QStringLiteral("طراحی پژوهش"),
    };
    // General headings (definitions, examples, method, pitfalls, exercise), not tied to one
    // chapter.
    t.sectionTitles = {
        QStringLiteral("تعریف‌ها"),
        QStringLiteral("نمونه‌ها"),
        QStringLiteral("روش بررسی"),
        QStringLiteral("لغزشگاه‌ها"),
        QStringLiteral("تمرین"),
    };
    // Each entry is one whole paragraph without line breaks, since wrapping happens at layout.
    // Zero-width non-joiners inside the words keep suffixes from joining and are easily lost in
    // editing. Some entries mix in Latin words such as "truth table", which run left to right
    // within the right-to-left text.
    t.paragraphs = {
        QStringLiteral("استدلال مجموعه‌ای از گزاره‌هاست که یکی از آن‌ها، یعنی نتیجه، از بقیه که مقدمه نامیده می‌شوند پشتیبانی می‌گیرد. استدلال معتبر استدلالی است که اگر مقدمه‌هایش درست باشند، نتیجه‌اش ناگزیر درست باشد. توجه کنید که اعتبار به شکل استدلال مربوط است، نه به درستی واقعی مقدمه‌ها."),
        QStringLiteral("در منطق گزاره‌ها، جمله‌های ساده را با حرف‌هایی مانند p و q نشان می‌دهیم و آن‌ها را با رابط‌هایی مانند «و»، «یا» و «اگر... آنگاه» ترکیب می‌کنیم. جدول ارزش یا truth table برای هر ترکیب ممکن از درستی و نادرستی جمله‌های ساده، ارزش جملهٔ مرکب را نشان می‌دهد و ابزاری ساده برای آزمودن اعتبار است."),
        QStringLiteral("مغالطه خطایی در استدلال است که اغلب در ظاهر قانع‌کننده به نظر می‌رسد. در مغالطهٔ حمله به شخص، به جای نقد سخن، گوینده را نکوهش می‌کنیم. در مغالطهٔ پهن‌کردن دامنه، از چند نمونهٔ محدود حکمی کلی می‌سازیم. شناختن این الگوها به ما کمک می‌کند در گفت‌وگوهای روزمره و رسانه‌ها هوشیارتر باشیم."),
        QStringLiteral("استقرا از مشاهده‌های جزئی به حکم‌های کلی می‌رسد. اگر هزار قوی سفید دیده باشیم، ممکن است نتیجه بگیریم همهٔ قوها سفیدند، اما یک قوی سیاه برای ابطال این حکم کافی است. کارل پوپر با تکیه بر همین نکته پیشنهاد کرد که نشانهٔ نظریهٔ علمی ابطال‌پذیری یا falsifiability آن است، نه اثبات‌پذیری."),
        QStringLiteral("طراحی یک پژوهش خوب با پرسشی روشن آغاز می‌شود. سپس باید متغیرها را به گونه‌ای تعریف کرد که قابل اندازه‌گیری باشند و گروه‌های مقایسه را چنان برگزید که تنها در متغیر مورد بررسی تفاوت داشته باشند. گمارش تصادفی یا random assignment یکی از نیرومندترین ابزارها برای کنار گذاشتن توضیح‌های رقیب است."),
    };
    // Persian first, then English, following the member order of Term; swapped strings would
    // compile just the same.
    t.terms = {
        {QStringLiteral("قیاس"), QStringLiteral("syllogism")},
        {QStringLiteral("فرضیه"), QStringLiteral("hypothesis")},
        {QStringLiteral("اعتبار"), QStringLiteral("validity")},
        {QStringLiteral("متغیر مستقل"), QStringLiteral("independent variable")},
    };
    return t;
}

} // namespace pagora::storegen::texts
