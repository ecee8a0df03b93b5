/*
 * Serves two public HTML pages: the shop front with its book cards, and the page of a single book.
 * Both read rows from the database, pass them through BookJson::basic and fill string templates,
 * which shell() wraps in the common page. Text from the catalogue has to be HTML-escaped on the
 * way into a template.
 */
#include "lib/WebRoutes.h"

#include "lib/BookJson.h"
#include "lib/Database.h"
#include "lib/HttpReply.h"
#include "lib/Router.h"
#include "lib/StoreContext.h"

#include <QJsonArray>
#include <QJsonObject>

namespace pagora::store {

namespace {

// Escapes the title itself but inserts body as it is, so callers pass a raw title and finished
// markup. Both go into one arg() call, which fills the places in a single pass; a "%1" inside the
// body is therefore not replaced.
QString shell(const QString &title, const QString &body)
{
    return QStringLiteral(R"(<!doctype html>
<html lang="fa" dir="rtl"><head><meta charset="utf-8"><title>%1</title>
<style>body{font-family:sans-serif;margin:0;background:#fafafa;color:#333}
header{background:linear-gradient(#ff7c09,#f88b2d);color:#fff;padding:1rem 2rem}
main{padding:1rem 2rem;display:flex;flex-wrap:wrap;gap:1rem}
.card{background:#fff;border-radius:.5rem;padding:.8rem;width:11rem;box-shadow:0 1px 3px #0002}
.card img{width:100%;border-radius:.3rem}.price{color:#ff7c09}a{color:inherit;text-decoration:none}
article{background:#fff;padding:1.5rem;border-radius:.5rem;max-width:40rem}</style></head>
<body><header><a href="/bookstore"><b>پاگورا</b></a> — %1</header><main>%2</main></body></html>
)")
        .arg(title.toHtmlEscaped(), body);
}

// Returns text that is already escaped, so callers must not escape it again. No authors gives an
// empty string.
QString authorsText(const QJsonArray &authors)
{
    QStringList names;
    for (const QJsonValue &a : authors)
        names << a.toObject().value(QLatin1String("title")).toString();
    return names.join(QStringLiteral("، ")).toHtmlEscaped();
}

} // namespace

// The handlers hold ctx by reference and run long after this returns, so the context must outlive
// the router.
void WebRoutes::install(Router &router, StoreContext &ctx)
{
    using A = Router::Access;

    router.add(QStringLiteral("GET"), QStringLiteral("/bookstore"), A::Public, [&ctx](Exchange &ex) {
        QString cards;
        // Puts the whole books table on one page, in id order, with one BookJson::basic call per
        // row.
        for (const Row &b : ctx.db.query(QStringLiteral("SELECT * FROM books ORDER BY id"))) {
            const QJsonObject o = BookJson::basic(ctx.db, b);
            const QString token = o.value(QLatin1String("token")).toString();
            // The first arg() call fills %1 to %3 with text, and the second puts the number into
            // %4. The token serves both the link and the cover address.
            cards += QStringLiteral("<a class=\"card\" href=\"/books/%1\"><img src=\"/covers/%1.jpg\" alt=\"\">"
                                    "<div>%2</div><small>%3</small><div class=\"price\">%4 تومان</div></a>")
                         .arg(token, o.value(QLatin1String("title")).toString().toHtmlEscaped(),
                              authorsText(o.value(QLatin1String("writer_authors")).toArray()))
                         .arg(o.value(QLatin1String("ebook_price")).toInteger());
        }
        HttpReply::html(ex.res, shell(QStringLiteral("فروشگاه کتاب"), cards));
    });

    // The pattern admits 1 to 64 letters, digits, underscores and hyphens. A well-formed token
    // without a book still gets a readable page, with status 404.
    router.add(QStringLiteral("GET"), QStringLiteral("/books/([A-Za-z0-9_-]{1,64})"), A::Public, [&ctx](Exchange &ex) {
        const Row book = BookJson::bookByToken(ctx.db, ex.capture(0));
        if (book.isEmpty())
            return HttpReply::html(ex.res, shell(QStringLiteral("پیدا نشد"), QStringLiteral("<p>این کتاب پیدا نشد.</p>")),
                                   404);
        const QJsonObject o = BookJson::basic(ctx.db, book);
        // The description is shown as text: this page does not pass the catalogue's HTML on.
        const QString body =
            QStringLiteral("<article><img src=\"/covers/%1.jpg\" alt=\"\" width=\"160\"><h2>%2</h2><p>%3</p>"
                           "<p>%4 — %5 صفحه</p><p class=\"price\">ایبوک: %6 تومان</p>"
                           "<p>برای خرید و مطالعه، این کتاب را در برنامه پاگورا باز کنید.</p></article>")
                .arg(o.value(QLatin1String("token")).toString(), o.value(QLatin1String("title")).toString().toHtmlEscaped(),
                     authorsText(o.value(QLatin1String("authors")).toArray()),
                     o.value(QLatin1String("publisher_title")).toString().toHtmlEscaped())
                .arg(o.value(QLatin1String("pages_count")).toInteger())
                .arg(o.value(QLatin1String("ebook_price")).toInteger());
        // The title goes in raw here because shell() escapes it; the heading inside body was
        // escaped separately.
        HttpReply::html(ex.res, shell(o.value(QLatin1String("title")).toString(), body));
    });
}

} // namespace pagora::store
