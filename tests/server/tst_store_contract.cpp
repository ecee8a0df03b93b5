// The contract of pagora-store with the client: one row per operation the client asks of the
// service, with the key paths and JSON types that the client relies on in the answer. An answer
// that leaves its row (a wrong type, an order state outside the client's vocabulary, a full address
// where a path under the service is expected, a status other than 200) fails the test.
//
// Rows run in order against one service: later rows use what earlier ones saved ({NAME}).
#include "server/StoreTestServer.h"
#include "support/KeyPathRules.h"

#include "lib/Seeder.h"

#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QtTest>

using pagora::test::KeyPathRules;
using pagora::test::StoreTestServer;

namespace {

// The order states the client names (anything else shows as unknown).
const QString orderStates =
    QStringLiteral("'payed'|'accepted'|'sent_print'|'sent_ebook'|'canceled_acc'|'canceled_req'");
// Both halves of an order's life use these: orderRules() puts them behind "type: " for baskets and
// payments alike, so an order of a kind outside the five breaks its row in either place.
const QString kinds = QStringLiteral("'rent_3'|'rent_6'|'rent_12'|'ebook'|'print'");

// Moves a group of rules below a key path, so that one group serves a record wherever it sits in
// an answer. A rule starts with its path, so text put in front is enough: "title: string" under
// "user" becomes "user.title: string", and under "data[].account" it becomes
// "data[].account.title: string". With an empty prefix the rules stay as they are, for a record
// that is the answer itself.
QStringList under(const QString &prefix, const QStringList &rules)
{
    QStringList out;
    for (const QString &r : rules)
        out << (prefix.isEmpty() ? r : prefix + u'.' + r);
    return out;
}

// The user of a sign-in answer (and, with the profile's extra keys, the profile record).
QStringList userRules()
{
    // A rule without absent asks for its key; with absent the key may be missing, which is how the
    // inner "user" record and its parts can be left out. The "any" entries accept whatever type
    // comes. loginRules(), profileRules() and single rows add stricter rules for the same paths,
    // so loosening an entry here does not loosen those.
    return {"title: string",
            "email: any|absent",
            "role: string",
            "confirmed: any|absent",
            "phone: string",
            "token: string",
            "oauth_provider: any|absent",
            "address: string|null",
            "postal_code: string|null",
            "invite_code: string",
            // A number, a text or null: the service sends each.
            "inviter_id: integer|string|null",
            "change_password_at: any|absent",
            "created_at: string",
            "updated_at: string",
            "bazaar_credit: integer",
            "shopping_cart_count: integer",
            "description: any|absent",
            "user: object|absent",
            "user.id: integer|absent",
            "user.firstname: string|absent",
            "user.city_id: integer|null|absent",
            "user.study_field_id: integer|null|absent",
            "user.city.title: string|absent",
            "user.city.token: string|absent",
            "user.degree.title: string|absent",
            "user.study_field.title: string|absent",
            "user.university.title: string|absent"};
}

QStringList loginRules()
{
    // The sign-in answer wraps the account in "user", and the account has a "user" of its own, so
    // the first name is checked at "user.user.firstname". "auth" is the token that the register
    // and reset rows save as "fresh".
    return QStringList{"auth: string", "user: object"} + under(QStringLiteral("user"), userRules());
}

QStringList profileRules()
{
    // "confirmed" is listed a second time on purpose: userRules() lets it be of any type or
    // missing, while the profile must send it as an integer.
    return userRules() + QStringList{"image: string|null", "confirmed: integer", "books_count: integer"};
}

QStringList coverRules(const QString &at)
{
    // Of the picture sizes just "medium" must be there, for a cover in a book as well as in a
    // similar-books entry. The others may be missing but have to be texts when sent.
    return under(at, {"thumbnail: string|absent", "medium: string", "medium_rounded: string|absent",
                      "large: string|absent", "medium_trans: string|absent", "medium_zoom_fit: string|absent"});
}

QStringList authorRules(const QString &at)
{
    // An author needs no more than a title. The id, the separate names and the "pivot" entries may
    // be missing, but have the given type when they are sent.
    return under(at, {"id: integer|absent", "title: string", "firstname: string|absent", "lastname: string|absent",
                      "token: string|absent", "pivot.role: string|absent", "pivot.book_id: integer|absent",
                      "pivot.author_id: integer|absent"});
}

QStringList ebookRecordRules(const QString &at)
{
    // A contents entry may give its page as a number or as a text; everyFormIsSent() makes sure
    // that both really occur, with the text "0" coming from fx-beta. "dir" is a text here, while
    // the book around this record has a boolean "dir".
    return under(at, {"toc: array|absent", "toc[].page: integer|string", "toc[].title: string",
                      "pages_count: integer", "version: string", "dir: string|absent", "state: string|absent",
                      "token: string", "status: string|absent"});
}

// The book as orders and quick-search results carry it.
QStringList bookRules(const QString &at)
{
    // The prices are integers with no lower bound, because -1 is a value the service sends: the
    // print-only book has it for "ebook_price" and "rent_3_price". "e_book" may be missing for the
    // same kind of book, which the row for that book narrows to "absent".
    QStringList r = under(at, {"title: string", "price: integer", "ebook_price: integer", "rent_3_price: integer",
                               "rent_6_price: integer", "rent_12_price: integer", "print_price: integer",
                               "print_book: boolean", "isbn: string", "lang: string", "cover_type: string",
                               "dimension: string", "year: integer", "nobat_chap: integer", "description: string",
                               "pages_count: integer", "token: string", "deleted_at: any|absent",
                               "published_at: string", "available_for_web: boolean", "publisher_title: string",
                               "edition: any", "currency: string", "subtitle: string", "country: string",
                               "rent_1_week_price: integer", "writer_authors: array", "translator_authors: array",
                               "authors: array", "available_e_book: boolean", "dir: boolean",
                               "e_book: object|absent", "front_cover: object", "back_cover: object"});
    // The nested records come from their own groups, with the path of the book in front. For at =
    // "data[].data" the cover rules start with "data[].data.front_cover" and the author rules with
    // "data[].data.authors[]". Plain "[]" puts rules on the entries without asking for one,
    // whereas "[+]" refuses an empty list.
    r << coverRules(at + QStringLiteral(".front_cover")) << coverRules(at + QStringLiteral(".back_cover"))
      << authorRules(at + QStringLiteral(".authors[]")) << ebookRecordRules(at + QStringLiteral(".e_book"));
    return r;
}

// The book page record: the book plus what only the page has. Flags are the texts "true" and
// "false", or JSON booleans (which the client reads as false).
QStringList bookPageRules(const QString &at)
{
    // Starts from the shared book rules, so a change in bookRules() reaches the book page and the
    // bookmark rows too. The flags accept either form here; the rows then pin "has_book" down, to
    // the texts for the demo account and to a boolean for the reader. The books inside a vitrine
    // are checked for being an array, not entry by entry.
    QStringList r = bookRules(at);
    r << under(at, {"vitrines: array", "vitrines[].title: string", "vitrines[].url: string", "vitrines[].type: string",
                    "vitrines[].books: array", "publisher.title: string", "publisher.logo: any|absent",
                    "publisher.token: string", "publisher.slug: string", "tags: array", "tags[].title: string",
                    "tags[].token: string", "tags[].pivot.taggable_id: integer", "tags[].pivot.tag_id: integer",
                    "study_subjects: array", "study_subjects[].id: integer", "study_subjects[].title: string",
                    "study_subjects[].study_fields: array",
                    "bookmark: 'true'|'false'|boolean", "has_book: 'true'|'false'|boolean",
                    "has_file: 'true'|'false'|boolean"});
    return r;
}

QStringList similarRules()
{
    // "$" is the answer itself, here a bare array. One "[+]" is enough to demand at least one
    // entry, so the other rules use "[]". The entries are shorter than a full book, which is why
    // bookRules() is not used for them.
    QStringList r{"$: array", "[+].id: integer", "[].token: string", "[].front_cover: object", "[].price: integer", "[].ebook_price: integer",
                  "[].print_price: integer", "[].rent_3_price: integer", "[].rent_6_price: integer",
                  "[].rent_12_price: integer", "[].rent_1_week_price: integer", "[].title: string",
                  "[].publisher: any|absent"};
    r << coverRules(QStringLiteral("[].front_cover"));
    return r;
}

QStringList wordRules(const QString &at)
{
    // A word must have a non-empty "boundary" of numbers. They are not limited to fractions, since
    // an edge of the page may be written as a plain 0 or 1, which everyFormIsSent() looks for in
    // the raw text.
    return under(at, {"id: integer|null|absent", "str: string", "boundary: array", "boundary[+]: number",
                      "dir: 'rtl'|'ltr'|null|absent"});
}

// One page of an e-book document; image locations are paths under the service.
QStringList pageRules(const QString &at, bool wordsRequired)
{
    QStringList r = under(at, {"token: string|null|absent", "index: integer", "image: object",
                               "image.webp: path", "image.jpeg: path", "image.webpSec: path|absent",
                               "info.width: number|absent", "info.height: number|absent",
                               "info.margin: array|absent", "info.margin[]: number|absent",
                               wordsRequired ? "elements_v2: array" : "elements_v2: array|absent",
                               "elements_v2[].words: array|absent", "elements_v2[].boundary[+]: number",
                               "elements_v2[].dir: string", "elements_v2[].type: string",
                               "paragraphs: any|absent"});
    r << wordRules(at + QStringLiteral(".elements_v2[].words[]"));
    return r;
}

QStringList ebookRules()
{
    // Used for the full e-book and for the preview, so both must have this shape.
    QStringList r{"toc: array|absent", "toc[].page: integer|string", "toc[].title: string", "pages_count: integer",
                  "version: string", "dir: string", "token: string", "status: string", "pages: array"};
    // "pages[+]" refuses a document without pages, which the row "ebook" also depends on when it
    // saves pages.0.image.webp. The false lets pages come without their words.
    r << pageRules(QStringLiteral("pages[+]"), false);
    return r;
}

QStringList annotationRules(const QString &at)
{
    // "properties" may be missing because some stored annotations have none, such as the first one
    // of the reader account. The row that adds an annotation with properties appends "properties:
    // object", so there the answer must give them back.
    return under(at, {"token: string", "type: 'highlight'|'underline'|'shape'|'bookmark'", "color: string|absent",
                      "text: string|absent", "properties: object|absent", "created_at: string",
                      "updated_at: string", "page_index: integer"});
}

QStringList paginationRules()
{
    // The addresses of the next and previous page may be null or missing, as they must be at
    // either end of the list. "path" is a whole address, not a path under the service; the quick
    // search saves it as PAGES and expanded() cuts off its front before it is asked.
    return {"current_page: integer", "data: array", "from: integer", "last_page: integer",
            "next_page_url: url|null|absent", "path: url", "per_page: integer", "prev_page_url: url|null|absent",
            "to: integer", "total: integer", "query: string", "type: string"};
}

QStringList orderRules(const QString &at, bool inPayment)
{
    // An order looks the same in a basket and in a payment, apart from the price and the state. In
    // a payment the price must be an integer and the state one of orderStates; in a basket both
    // may be of any type, as the order is not yet paid. The state rule is put together as text:
    // "state: " followed by the quoted alternatives.
    QStringList r = under(at, {"type: " + kinds, "original_price: integer",
                               inPayment ? "price: integer" : "price: any", "publisher_profit: integer|absent",
                               "token: string", "created_at: string", "updated_at: string",
                               "original_currency: string|absent", "currency: string",
                               inPayment ? "state: " + orderStates : "state: any", "diff_price: integer|absent",
                               "tracking_code: any", "book: object"});
    r << bookRules(at + QStringLiteral(".book"));
    return r;
}

QStringList basketRules()
{
    // The basket's own "state" and "payed_at" are left open, unlike in paymentsRules(), where both
    // have a fixed type.
    QStringList r{"total: integer", "payed_at: any", "token: string", "created_at: string", "updated_at: string",
                  "transport_price: integer", "total_off: integer", "state: any", "total_diff_price: integer",
                  "message: string", "final_price: integer", "orders: array"};
    // "orders[]" accepts an empty basket, which is needed after the row that removes an order. The
    // row "basket add" appends a rule with "orders[+]", because it reads the token of the first
    // order.
    r << orderRules(QStringLiteral("orders[]"), false);
    return r;
}

QStringList paymentsRules()
{
    // At least one payment must come back, or the rules for its parts would have nothing to check.
    // Here "payed_at" must be a text and the state must be in the client's vocabulary.
    QStringList r{"data: array", "data[+].total: integer", "data[].payed_at: string", "data[].token: string",
                  "data[].created_at: string", "data[].updated_at: string", "data[].transport_price: integer",
                  "data[].total_off: integer", "data[].state: " + orderStates, "data[].total_diff_price: integer",
                  "data[].final_price: integer", "data[].orders: array"};
    // Each payment must hold at least one order, and true turns on the strict price and state
    // rules.
    r << orderRules(QStringLiteral("data[].orders[+]"), true);
    // The account is spelled out instead of taken from userRules() because it is stricter in
    // places: "postal_code" must be a text where the profile also allows null, and "confirmed" and
    // "description" may not be missing.
    r << under(QStringLiteral("data[].account"),
               {"title: string", "email: string|null", "role: string", "confirmed: integer", "phone: string",
                "token: string", "oauth_provider: any", "address: any", "postal_code: string", "invite_code: string",
                "inviter_id: integer|string|null", "change_password_at: string", "created_at: string",
                "updated_at: string", "bazaar_credit: integer", "description: string"});
    return r;
}

QStringList libraryRules()
{
    // The times are integers here, while orders, accounts and annotations give "created_at" and
    // "updated_at" as texts. The book is a short form with its own few keys, so bookRules() would
    // not fit. "expire_at" may be missing.
    return {"data: array",
            "data[+].id: integer",
            "data[].last_read_page_index: integer",
            "data[].token: string",
            "data[].expire_at: integer|absent",
            "data[].created_at: integer",
            "data[].updated_at: integer",
            "data[].book: object",
            "data[].book.token: string",
            "data[].book.title: string",
            "data[].book.pages_count: integer",
            "data[].book.authors: array",
            "data[].book.authors[].title: string",
            "data[].book.front_cover: object",
            "data[].book.front_cover.medium: string",
            "data[].book.e_book: object",
            "data[].book.e_book.pages_count: integer",
            "data[].book.e_book.version: string"};
}

// Stands in the body column for a picture. answers() compares the body with it and calls
// uploadPicture() instead of sending the text, so no ordinary row may have this body.
const QByteArray multipartMarker = "<multipart image>";

} // namespace

// Qt Test runs the private slots in the order they are declared, all on this one object, so the
// service and m_vars carry over from one to the next. answers() changes the data on the service as
// it goes (accounts, annotations, bookmarks, basket), and the slots after it see the result.
// Moving a slot or a row can therefore break others that look unrelated.
class StoreContractTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before the other slots and skips them if it fails, so they can rely on a
    // running service and on two signed-in accounts.
    void initTestCase()
    {
        // The service is built here and not in a constructor, where a failed QVERIFY2 could not
        // stop the run.
        m_store = std::make_unique<StoreTestServer>();
        QVERIFY2(m_store->ok(), qPrintable(m_store->error()));
        // The keys are the names that the account column of answers_data() uses. A third one,
        // "fresh", is added later by the row "register".
        m_vars.insert(QStringLiteral("demo"), m_store->signIn());
        m_vars.insert(QStringLiteral("reader"), m_store->signIn(pagora::store::Seeder::readerPhone()));
        // An empty token would otherwise show up much later, as a failure in each row that uses
        // the account.
        QVERIFY(!m_vars.value(QStringLiteral("demo")).isEmpty());
        QVERIFY(!m_vars.value(QStringLiteral("reader")).isEmpty());
    }

    // The rows form chains that have to stay in order. "phone verify" saves TRACK for "register",
    // and a second verify replaces it for "reset password"; both of those save their token as
    // "fresh", so the profile rows use the later one. "add annotation" saves ANN for the update,
    // note and delete rows, "ebook" saves IMAGE for "page image", "quick search" saves PAGES for
    // its next page, and "basket add" saves ORDER for the removal. A row taken out of its chain
    // leaves the later ones with an empty value.
    void answers_data()
    {
        // Each row must give its values in the order of these columns, and QFETCH in answers()
        // must use the same names and types.
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        // A plain literal in a row counts as a QString, so a body has to be written as
        // QByteArray(...). {NAME} is filled in here too, as in the body of "register".
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("account"); // the token variable, or empty
        // The value form belongs to the request, not to the answer: it switches the content type
        // that is sent, and the answer is then checked as JSON.
        QTest::addColumn<QString>("kind");    // json, html, zip, webp
        // Empty for html, zip and webp, since answers() returns from those before it looks at the
        // rules.
        QTest::addColumn<QStringList>("rules");
        // Steps are parted by dots and a number is an index into a list: "ORDER=orders.0.token"
        // keeps the token of the first order as ORDER. The value must be a text that is not empty.
        QTest::addColumn<QString>("save");    // NAME=key.path of a value to keep, or empty

        const QByteArray none;
        // The same number is written out in the bodies of both "phone verify" rows, so it has to
        // be changed in all three places together. It must be one that has no account yet, as
        // "register" creates it.
        const QString fresh = QStringLiteral("989125550077");
        // Returns the address because a lambda with a deduced return type would drop the reference
        // of newRow() and try to copy the row, which cannot be copied. The * at each use turns it
        // back into the row that << fills.
        auto row = [](const char *name) { return &QTest::newRow(name); };

        // Accounts.
        *row("phone verify") << "POST" << "/api/auth/phone/verify" << QByteArray(R"({"phone":"989125550077"})")
                             << "" << "json" << QStringList{"phone: string", "tracking_code: string"}
                             << "TRACK=tracking_code";
        *row("register") << "POST" << "/api/auth/register?lang=fa"
                         << QByteArray(R"({"fullname":"نگار صالحی","phone":")" + fresh.toUtf8()
                                       + R"(","password":"secret-77","code":"123456","tracking_code":"{TRACK}"})")
                         << "" << "json" << (loginRules() << "user.inviter_id: null") << "fresh=auth";
        *row("phone verify again") << "POST" << "/api/auth/phone/verify" << QByteArray(R"({"phone":"989125550077"})")
                                   << "" << "json" << QStringList{"tracking_code: string"} << "TRACK=tracking_code";
        *row("reset password") << "POST" << "/api/auth/reset-password"
                               << QByteArray(R"({"password":"secret-78","code":"123456","tracking_code":"{TRACK}"})")
                               << "" << "json" << loginRules() << "fresh=auth";
        *row("login") << "POST" << "/api/auth/login"
                      << QByteArray(R"({"username":"989120000000","password":"pagora-demo"})") << "" << "json"
                      << (loginRules() << "user.inviter_id: integer") << "";
        *row("login, second account") << "POST" << "/api/auth/login"
                                      << QByteArray(R"({"username":"989120000001","password":"pagora-demo"})") << ""
                                      << "json" << (loginRules() << "user.inviter_id: string" << "user.email: null")
                                      << "";
        *row("devices") << "POST" << "/api/auth/devices"
                        << QByteArray(R"({"mac_id":"Linux-contract","type":"linux","screen":"linux",)"
                                      R"("app_version":"100","model":"Linux"})")
                        << "" << "json"
                        << QStringList{"id: integer", "mac_id: string", "type: string", "app_version: string",
                                       "model: string", "created_at: string", "updated_at: string"}
                        << "";
        *row("version") << "GET" << "/api/get/version?type=linux&app_version=100" << none << "" << "json"
                        << QStringList{"state: 'up to date'|'not required'|'required'", "message: string"} << "";

        // Profile and lookups.
        *row("profile") << "GET" << "//profile" << none << "demo" << "json" << profileRules() << "";
        *row("profile, fresh account") << "GET" << "//profile" << none << "fresh" << "json"
                                       << (profileRules() << "inviter_id: null") << "";
        *row("profile edit") << "PUT" << "//profile"
                             << QByteArray(R"({"address":"تهران","email":"","postal_code":"1234567890",)"
                                           R"("user":{"city":{"title":"مشهد","token":"city-2"},"degree":null,)"
                                           R"("study_field":null,"university":null,"firstname":"نگار","lastname":"صالحی"}})")
                             << "fresh" << "json" << profileRules() << "";
        *row("profile picture") << "POST" << "//profile/upload/image" << multipartMarker << "fresh" << "json"
                                << (profileRules() << "image: string") << "";
        *row("profile extra") << "GET" << "//profile/extra" << none << "demo" << "json"
                              << QStringList{"extra.pages: integer", "extra.books: integer", "extra.highlights: integer",
                                             "extra.shopping_cart_count: integer"}
                              << "";
        // These lookups share one shape, and the path doubles as the row name. "[+]" means that
        // the search by title must find something in the service's data. Universities have a row
        // of their own because of the extra key "approved".
        for (const char *lookup : {"/api/cities?title=%D8%AA", "/api/degrees", "/api/study-fields"}) {
            *row(lookup) << "GET" << lookup << none << "demo" << "json"
                         << QStringList{"$: array", "[+].title: string", "[].token: string"} << "";
        }
        *row("/api/universities") << "GET" << "/api/universities?title=%D8%AF" << none << "demo" << "json"
                                  << QStringList{"$: array", "[+].title: string", "[].token: string",
                                                 "[].approved: any|absent"}
                                  << "";

        // Library and reading.
        *row("library") << "GET" << "/api/library" << none << "demo" << "json" << libraryRules() << "";
        *row("zip download") << "GET" << "/api/zip/download?token=fx-alpha" << none << "demo" << "zip" << QStringList()
                             << "";
        *row("ebook") << "GET" << "/api/e-books/fx-alpha/v2" << none << "demo" << "json" << ebookRules()
                      << "IMAGE=pages.0.image.webp";
        *row("page image") << "GET" << "{IMAGE}" << none << "" << "webp" << QStringList() << "";
        *row("ebook, forms book") << "GET" << "/api/e-books/fx-beta/v2" << none << "demo" << "json" << ebookRules()
                                  << "";
        *row("ebook page") << "GET" << "/api/e-books/fx-beta/pages/v2/1" << none << "demo" << "json"
                           << pageRules(QString(), true) << "";
        *row("preview") << "GET" << "/fast-api/e-books/fx-delta/preview" << none << "" << "json" << ebookRules() << "";
        *row("annotations") << "GET" << "/api/e-books/fx-alpha/annotations" << none << "demo" << "json"
                            << (QStringList{"$: array"} << annotationRules(QStringLiteral("[+]"))) << "";
        *row("annotations, second account") << "GET" << "/api/e-books/fx-alpha/annotations" << none << "reader"
                                            << "json" << (QStringList{"$: array"} << annotationRules(QStringLiteral("[+]")))
                                            << "";
        *row("add annotation") << "POST" << "/api/e-books/fx-alpha/pages/2/annotations"
                               << QByteArray("{\"color\":\"#ffd54f\",\"type\":\"underline\",\"properties\":{\"start\":{\"paragraph\":0,\"word\":0},"
                                             R"("end":{"paragraph":0,"word":1},"points":[{"x":0.9,"y":0.1},{"x":0.7,"y":0.1}]}})")
                               << "demo" << "json" << (annotationRules(QString()) << "properties: object") << "ANN=token";
        *row("update annotation") << "PUT" << "/api/annotations/{ANN}"
                                  << QByteArray("{\"color\":\"#4ea1e4\",\"type\":\"highlight\",\"properties\":{\"start\":{\"paragraph\":0,\"word\":0},\"end\":{\"paragraph\":0,\"word\":1}}}")
                                  << "demo" << "json" << QStringList{"$: any"} << "";
        *row("annotation note (form)") << "POST" << "/api/annotations/{ANN}"
                                       << QByteArray("color=%234ea1e4&type=highlight&text=%DB%8C%D8%A7%D8%AF")
                                       << "demo" << "form" << QStringList{"$: any"} << "";
        *row("annotation note (JSON text)") << "POST" << "/api/e-books/fx-alpha/pages/1/annotations"
                                            << QByteArray("{\"color\":\"#4ea1e4\",\"type\":\"shape\",\"text\":\"یادداشت\","
                                                          R"("properties":{"start":{},"end":{},"points":[{"x":0.5,"y":0.5}]}})")
                                            << "demo" << "json" << annotationRules(QString()) << "";
        *row("delete annotation") << "DELETE" << "/api/annotations/{ANN}" << none << "demo" << "json"
                                  << QStringList{"$: any"} << "";
        *row("book search") << "GET" << "/api/book/search/fx-alpha?q=%D8%AC%D8%AF%D9%88%D9%84" << none << "demo"
                            << "json"
                            << (paginationRules() << "data[+].preview: string" << "data[].page_index: integer"
                                                  << wordRules(QStringLiteral("data[].word")))
                            << "";

        // The store.
        *row("quick search") << "GET" << "/api/search/book/fast?q=%D8%A2%D9%85%D8%A7%D8%B1" << none << "" << "json"
                             << (paginationRules() << "data[+].preview: string" << "data[].page_index: integer"
                                                   << bookRules(QStringLiteral("data[].data")))
                             << "PAGES=path";
        *row("quick search, next page") << "GET" << "{PAGES}?q=%D8%A2%D9%85%D8%A7%D8%B1&pagination=12&page=1" << none
                                        << "" << "json"
                                        << (paginationRules() << bookRules(QStringLiteral("data[].data"))) << "";
        *row("book") << "GET" << "/api/books/fx-delta" << none << "demo" << "json"
                     << (bookPageRules(QString()) << "has_book: 'true'|'false'" << "e_book: object") << "";
        *row("book, JSON flags") << "GET" << "/api/books/fx-alpha" << none << "reader" << "json"
                                 << (bookPageRules(QString()) << "has_book: boolean") << "";
        *row("book sold only in print") << "GET" << "/api/books/pgx-print-atlas" << none << "demo" << "json"
                                        << (bookPageRules(QString()) << "e_book: absent"
                                                                              << "has_file: 'false'")
                                        << "";
        *row("similar books") << "GET" << "/fast-api/bookstore/vitrines/similar-books/fx-alpha" << none << "" << "json"
                              << similarRules() << "";
        *row("publisher books") << "GET" << "/fast-api/bookstore/vitrines/publisher-books/fx-alpha" << none << ""
                                << "json" << similarRules() << "";
        *row("bookmarks") << "GET" << "/api/bookmark/get" << none << "demo" << "json"
                          << (QStringList{"$: array"} << bookPageRules(QStringLiteral("[+]"))) << "";
        *row("bookmark create") << "POST" << "/api/bookmark/create" << QByteArray(R"({"book_id":"fx-delta"})") << "demo"
                                << "json" << (QStringList{"$: array", "[0].token: 'fx-delta'"} << bookPageRules(QStringLiteral("[+]")))
                                << "";
        *row("bookmark delete") << "POST" << "/api/bookmark/delete" << QByteArray(R"({"book_id":"fx-delta"})") << "demo"
                                << "json" << (QStringList{"$: array"} << bookPageRules(QStringLiteral("[]"))) << "";

        // Basket, checkout and payments.
        const QByteArray add = R"({"orders":[{"type":"ebook","book":{"token":"fx-delta"},"original_price":null}]})";
        *row("basket") << "GET" << "/api/shopping-cart" << none << "demo" << "json" << basketRules() << "";
        *row("basket add") << "POST" << "/api/shopping-cart/add" << add << "demo" << "json"
                           << (basketRules() << "orders[+].token: string") << "ORDER=orders.0.token";
        *row("basket remove") << "POST" << "/api/shopping-cart/remove/{ORDER}" << QByteArray("{}") << "demo" << "json"
                              << basketRules() << "";
        *row("basket add again") << "POST" << "/api/shopping-cart/add" << add << "demo" << "json" << basketRules() << "";
        *row("coupon") << "PUT" << "/api/shopping-cart/checkout-coupon" << QByteArray(R"({"coupon_code":"PAGORA20"})")
                       << "demo" << "json" << basketRules() << "";
        *row("pay") << "GET" << "/api/shopping-cart/pay?gateway=ap&coupon_code=PAGORA20" << none << "demo" << "html"
                    << QStringList() << "";
        *row("payments") << "GET" << "/api/peygiri/carts/get/user?type=all&page=1" << none << "demo" << "json"
                         << paymentsRules() << "";
    }

    // Takes one row through four stages: fill in the saved values, send, check status and content
    // type, then check the JSON and save a value for later rows. Any failed check leaves the
    // function, so a row that fails saves nothing.
    void answers()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, account);
        QFETCH(QString, kind);
        QFETCH(QStringList, rules);
        QFETCH(QString, save);

        // A row that names an account whose token was not saved stops here with the account's
        // name, for example a "fresh" row after "register" has failed. Without this the request
        // would go out with no token and fail for a less clear reason. An empty account means a
        // request without sign-in.
        const QString token = account.isEmpty() ? QString() : m_vars.value(account);
        QVERIFY2(account.isEmpty() || !token.isEmpty(), qPrintable(account));
        // Kept apart from path, so that a failure message shows the address that was really asked.
        const QString address = expanded(path);
        pagora::test::StoreReply reply;
        // The method column is not used on this branch, as uploadPicture() posts in any case.
        if (body == multipartMarker) {
            reply = uploadPicture(address, token);
        } else {
            // The body passes through QString so that {NAME} can be replaced in it. The braces of
            // the JSON itself are left alone, because the pattern wants nothing but letters
            // between them: {TRACK} matches, {"phone":...} and {} do not.
            reply = m_store->send(method.toStdString(), address, expanded(QString::fromUtf8(body)).toUtf8(),
                                  kind == QLatin1String("form") ? "application/x-www-form-urlencoded" : "application/json",
                                  token);
        }
        // Comes before the status check, since a request that got no answer has no status to
        // compare.
        QVERIFY(reply.answered);
        // The address can hold percent pairs such as %88, which arg() would take for place
        // markers. It fills the lowest number first, so %3 and %4 are still replaced correctly,
        // and the text of the answer goes in last so that nothing is replaced inside it. The body
        // is cut to 200 bytes to keep the message readable.
        QVERIFY2(reply.status == 200, qPrintable(QStringLiteral("%1 %2 -> %3 %4")
                                                      .arg(method, address).arg(reply.status)
                                                      .arg(QString::fromUtf8(reply.body.left(200)))));
        const std::string type = reply.contentType;
        // The payment page is not JSON; what counts is that it calls postRefId with a quoted
        // value. The type is compared by its start, which leaves room for a charset after it.
        if (kind == QLatin1String("html")) {
            QVERIFY(type.find("text/html") == 0);
            QVERIFY(reply.body.contains("postRefId('"));
            return;
        }
        // A zip archive starts with the letters PK. Here the type must match exactly, with nothing
        // after it.
        if (kind == QLatin1String("zip")) {
            QCOMPARE(QString::fromStdString(type), QStringLiteral("application/zip"));
            QVERIFY(reply.body.startsWith("PK"));
            return;
        }
        // A WebP picture is stored in a RIFF container, so these four letters come first. This row
        // also proves that the image path saved from the e-book leads to a picture without a
        // token.
        if (kind == QLatin1String("webp")) {
            QCOMPARE(QString::fromStdString(type), QStringLiteral("image/webp"));
            QVERIFY(reply.body.startsWith("RIFF"));
            return;
        }
        QVERIFY2(type.find("application/json") == 0, type.c_str());
        const QJsonDocument doc = QJsonDocument::fromJson(reply.body);
        // Text that does not parse gives a document that is neither object nor array, so this
        // catches broken JSON as well. It also holds for rows whose rule is just "$: any": their
        // answer still has to be an object or an array.
        QVERIFY2(doc.isObject() || doc.isArray(), reply.body.left(200).constData());
        // The rules work on one value as the root, whichever of the two the answer is; rules such
        // as "$: array" and "[+].id: integer" need the list itself there.
        const QJsonValue answer = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
        const QStringList problems = KeyPathRules::mismatches(answer, rules);
        // Shows at most 12 mismatches, because one wrong type in a list could repeat for each of
        // its entries.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.mid(0, 12).join(u'\n')));
        // Comes after the rules, so a value from an answer that broke its row is not handed on.
        if (!save.isEmpty()) {
            const QString name = save.section(u'=', 0, 0);
            QJsonValue v = answer;
            // Walks down the answer step by step. For "pages.0.image.webp", "pages" is looked up
            // as a key, "0" converts to a number and picks the first entry, then "image" and
            // "webp" are keys again. A step that is not there gives an undefined value, and the
            // rest of the walk stays undefined instead of failing.
            for (const QString &step : save.section(u'=', 1).split(u'.')) {
                bool index = false;
                const int i = step.toInt(&index);
                v = index ? v.toArray().at(i) : v.toObject().value(step);
            }
            // Ends a walk that went nowhere, and refuses an empty text, which would leave a later
            // path such as /api/annotations/{ANN} without its last part.
            QVERIFY2(v.isString() && !v.toString().isEmpty(), qPrintable(save));
            // Replaces an earlier value of the same name, which the second TRACK and the second
            // "fresh" depend on.
            m_vars.insert(name, v.toString());
        }
    }

    // Each form that the client must read is sent somewhere, so the client's branch for it is reached.
    void everyFormIsSent()
    {
        // The rules in answers() say which forms are allowed, so they would still pass if the
        // service stopped sending one of them. The checks here ask for each form by its exact
        // place in the data.
        const QString demo = m_vars.value(QStringLiteral("demo"));
        const QString reader = m_vars.value(QStringLiteral("reader"));
        // The same walk as for a saved value in answers(): digits are an index, other steps are
        // keys, and a missing step gives an undefined value that then fails the comparison.
        auto value = [](const QJsonValue &root, const QString &path) {
            QJsonValue v = root;
            for (const QString &step : path.split(u'.')) {
                bool index = false;
                const int i = step.toInt(&index);
                v = index ? v.toArray().at(i) : v.toObject().value(step);
            }
            return v;
        };

        // Contents entries: a page as a number and as a text.
        QVERIFY(value(m_store->get(QStringLiteral("/api/e-books/fx-alpha/v2"), demo).json(), QStringLiteral("toc.0.page")).isDouble());
        const QJsonObject forms = m_store->get(QStringLiteral("/api/e-books/fx-beta/v2"), demo).object();
        // QJsonValue compares the type as well, so the number 0 would not be equal to the text
        // "0".
        QCOMPARE(value(forms, QStringLiteral("toc.0.page")), QJsonValue(QStringLiteral("0")));
        // The book page carries the contents too, under "e_book", and must give the page in the
        // same text form.
        QCOMPARE(value(m_store->get(QStringLiteral("/api/books/fx-beta"), demo).json(), QStringLiteral("e_book.toc.0.page")),
                 QJsonValue(QStringLiteral("0")));

        // A page without its words in the document (and with "paragraphs"); the page request has them.
        const QJsonObject page1 = value(forms, QStringLiteral("pages.1")).toObject();
        // The key has to be missing altogether; an empty array would not do, as contains() would
        // find it.
        QVERIFY(!page1.contains(QLatin1String("elements_v2")));
        QVERIFY(page1.value(QLatin1String("paragraphs")).isArray());
        const QJsonObject fetched = m_store->get(QStringLiteral("/api/e-books/fx-beta/pages/v2/1"), demo).object();
        // The same page asked for on its own: path number 1 and index 1 in "pages" are one page.
        QVERIFY(!fetched.value(QLatin1String("elements_v2")).toArray().isEmpty());

        // Word boxes: x values the other way round, and the page edges 0 and 1 as whole numbers.
        const QJsonArray words = value(forms, QStringLiteral("pages.0.elements_v2.0.words")).toArray();
        // The box of the last word is read as four numbers in the order x, y, x, y. Index 0
        // greater than index 2 means that the box starts at its right side.
        const QJsonArray last = words.last().toObject().value(QLatin1String("boundary")).toArray();
        QVERIFY(last.at(0).toDouble() > last.at(2).toDouble());
        // The raw text is needed, because after parsing 0 and 0.0 are the same number and the way
        // it was written is lost.
        const QByteArray pageText = m_store->get(QStringLiteral("/api/e-books/fx-beta/pages/v2/1"), demo).body;
        // The second number must be exactly 0: in "[0.9,0,0.7,0.1]" the comma follows it at once,
        // while "0.0" or "0.05" would not match. The pattern has no room for spaces, so it counts
        // on the service writing compact JSON.
        QVERIFY2(QRegularExpression(QStringLiteral(R"("boundary":\[[0-9.]+,0,)")).match(QString::fromUtf8(pageText)).hasMatch(),
                 "a word box that starts at the top edge, written 0");
        // The same for the fourth number: 1 directly before the closing bracket, so 1.0 does not
        // match.
        QVERIFY2(QRegularExpression(QStringLiteral(R"("boundary":\[[0-9.]+,[0-9.]+,[0-9.]+,1\])")).match(QString::fromUtf8(pageText)).hasMatch(),
                 "a word box that ends at the bottom edge, written 1");

        // Flags as texts and as JSON booleans; a price of -1; a book without "e_book".
        QCOMPARE(m_store->get(QStringLiteral("/api/books/fx-alpha"), demo).object().value(QLatin1String("has_book")),
                 QJsonValue(QStringLiteral("true")));
        const QJsonObject flags = m_store->get(QStringLiteral("/api/books/fx-alpha"), reader).object();
        // All three flags must be JSON true for the reader. The text "true", which the demo
        // account gets for the same book, is not equal to it.
        for (const char *key : {"has_book", "bookmark", "has_file"})
            QCOMPARE(flags.value(QLatin1String(key)), QJsonValue(true));
        const QJsonObject print = m_store->get(QStringLiteral("/api/books/") + pagora::store::Seeder::printOnlyBook(), demo).object();
        // A missing key would give 0 here and not -1, so this also proves that the price is sent.
        QCOMPARE(print.value(QLatin1String("ebook_price")).toInteger(), -1);
        QCOMPARE(print.value(QLatin1String("rent_3_price")).toInteger(), -1);
        // Keeps the book buyable in its one form; a missing price gives 0 and fails.
        QVERIFY(print.value(QLatin1String("print_price")).toInteger() > 0);
        QVERIFY(!print.contains(QLatin1String("e_book")));

        // An annotation without "properties" among others.
        const QJsonArray notes = m_store->get(QStringLiteral("/api/e-books/fx-alpha/annotations"), reader).array();
        // Comes first so that entries 0 and 1 exist. The reader account is used because answers()
        // adds and deletes annotations as demo and just reads them as reader, so these keep their
        // positions.
        QVERIFY(notes.size() >= 2);
        QVERIFY(!notes.at(0).toObject().contains(QLatin1String("properties")));
        QVERIFY(notes.at(1).toObject().value(QLatin1String("properties")).isObject());

        // inviter_id as a number, a text and null; an email of null.
        QCOMPARE(value(m_store->get(QStringLiteral("//profile"), demo).json(), QStringLiteral("inviter_id")), QJsonValue(0));
        const QJsonObject second = m_store->get(QStringLiteral("//profile"), reader).object();
        // A text that holds digits, where the demo account has the number 0 and the fresh account
        // has null.
        QCOMPARE(second.value(QLatin1String("inviter_id")), QJsonValue(QStringLiteral("5")));
        // A missing key would be undefined and not null, so this needs the key to be there with
        // null as its value.
        QVERIFY(second.value(QLatin1String("email")).isNull());

        // Orders in several states, one with its tracking code.
        const QJsonArray payments = m_store->get(QStringLiteral("/api/peygiri/carts/get/user?type=all&page=1"), demo)
                                        .object().value(QLatin1String("data")).toArray();
        // Gathers the different states over all orders of all payments on the first page; a state
        // that occurs twice counts once.
        QSet<QString> states;
        bool tracked = false;
        for (const QJsonValue &p : payments) {
            for (const QJsonValue &o : p.toObject().value(QLatin1String("orders")).toArray()) {
                states.insert(o.toObject().value(QLatin1String("state")).toString());
                // One order with a text is enough. A null "tracking_code" does not count, and the
                // rules let it be of any type.
                tracked = tracked || o.toObject().value(QLatin1String("tracking_code")).isString();
            }
        }
        // At least four of the six states in orderStates must occur. On failure the message lists
        // the ones that were found.
        QVERIFY2(states.size() >= 4, qPrintable(QStringList(states.values()).join(u',')));
        QVERIFY(tracked);
    }

    void unprocessableAnswers_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        // Tells which of two shapes the error has: false for a JSON list, true for a JSON text
        // that has the list written inside it.
        QTest::addColumn<bool>("asText");
        QTest::newRow("wrong password: the message list")
            << "POST" << "/api/auth/login" << QByteArray(R"({"username":"989120000000","password":"nope-nope"})") << false;
        QTest::newRow("phone not in the 98 form")
            << "POST" << "/api/auth/login" << QByteArray(R"({"username":"09120000000","password":"pagora-demo"})") << false;
        QTest::newRow("expired coupon: a JSON text holding the list")
            << "PUT" << "/api/shopping-cart/checkout-coupon" << QByteArray(R"({"coupon_code":"OLD10"})") << true;
    }

    // A refused request must answer 422 with a list of messages in one of two shapes. Both are
    // brought to the same list, and its first message is checked.
    void unprocessableAnswers()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(bool, asText);
        const QString demo = m_vars.value(QStringLiteral("demo"));
        // Runs before each row, though just the coupon row works on the basket: it puts a book
        // there, so that the coupon is tried on a basket with something in it whatever answers()
        // left behind.
        m_store->post(QStringLiteral("/api/shopping-cart/add"),
                      QJsonDocument::fromJson(R"({"orders":[{"type":"ebook","book":{"token":"fx-delta"},"original_price":null}]})")
                          .object(),
                      demo);
        // Path and body are sent as they stand, without expanded(), so these rows cannot use
        // {NAME}.
        const auto reply = m_store->send(method.toStdString(), path, body, "application/json", demo);
        QCOMPARE(reply.status, 422);
        // QJsonDocument takes an object or an array at the top but not a bare text. Put in
        // brackets, both shapes parse: [...] becomes a list in a list, "..." a text in a list, and
        // first() takes the answer out again.
        QJsonValue list = QJsonDocument::fromJson("[" + reply.body + "]").array().first();
        QCOMPARE(list.isString(), asText);
        // The text is JSON once more, so it needs a second parse to become the list that the other
        // rows have from the start.
        if (asText)
            list = QJsonDocument::fromJson(list.toString().toUtf8()).array();
        // If a key or the list is missing, this ends as an empty text, which the next check
        // refuses.
        const QString message = list.toArray().at(0).toObject().value(QLatin1String("message")).toString();
        QVERIFY(!message.isEmpty());
        // U+0600 to U+06FF is the Arabic block, which Persian uses too. The message must start
        // with such a letter, so an English text or a bare error code fails. The check above makes
        // sure that there is a first character.
        QVERIFY(message.at(0).unicode() >= 0x0600 && message.at(0).unicode() <= 0x06FF);
    }

    // The rules themselves catch what they are for.
    void rulesRefuseWhatLeavesTheTable_data()
    {
        // Each row pairs a small answer with a rule that it must break. The JSON has to be valid:
        // text that does not parse becomes an empty object, and the row would then pass because of
        // a missing key and not for the reason in its name.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("rules");
        QTest::newRow("full address for an image path")
            << QByteArray("{\"image\":{\"webp\":\"http://127.0.0.1:1/books/a/images/0.webp\"}}")
            << QStringList{"image.webp: path"};
        QTest::newRow("order state of the service's own") << QByteArray(R"({"data":[{"state":"paid"}]})")
                                                            << QStringList{"data[].state: " + orderStates};
        QTest::newRow("inviter_id as an object") << QByteArray(R"({"inviter_id":{}})")
                                                 << QStringList{"inviter_id: integer|string|null"};
        QTest::newRow("missing required key") << QByteArray(R"({"user":{}})") << QStringList{"user.title: string"};
        QTest::newRow("empty list where entries are needed") << QByteArray(R"({"data":[]})")
                                                             << QStringList{"data[+].id: integer"};
        QTest::newRow("fraction for an integer") << QByteArray(R"({"total":1.5})") << QStringList{"total: integer"};
    }

    // The counterpart of answers(): this passes when mismatches are found. If the rule checker
    // accepted everything, the contract rows would all stay green, and this is where it would
    // show.
    void rulesRefuseWhatLeavesTheTable()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, rules);
        // Takes the top of the JSON as an object, so a row with an array at the top would be
        // checked as an empty object.
        QVERIFY(!KeyPathRules::mismatches(QJsonDocument::fromJson(json).object(), rules).isEmpty());
    }

private:
    // Fills in saved values and reduces an address of this service to what follows its base.
    // "{PAGES}?q=..." first becomes the whole address that the quick search gave, then loses the
    // base, and can be sent like the paths written in the rows. Other text comes back unchanged.
    QString expanded(QString text) const
    {
        // Letters only, so a name with a digit or an underscore would stay in the text as it is.
        // Static, so the pattern is built once for all rows.
        static const QRegularExpression var(QStringLiteral("\\{([A-Za-z]+)\\}"));
        QRegularExpressionMatch m;
        // Replaces the first match and searches again from the start until none is left, so a text
        // may hold several names. A name that was not saved is replaced by nothing.
        while ((m = var.match(text)).hasMatch())
            text.replace(m.capturedStart(), m.capturedLength(), m_vars.value(m.captured(1)));
        // A whole address of this service (the quick search's page path) is asked by its path.
        if (text.startsWith(m_store->base()))
            text = text.mid(m_store->base().size());
        return text;
    }

    // Sends the cover of fx-alpha as the account's picture, in a multipart form, with an HTTP
    // client of its own; the other rows go through send(), which takes one body and a content
    // type. The result is put into the same kind of reply, so answers() checks it like any other.
    pagora::test::StoreReply uploadPicture(const QString &path, const QString &token)
    {
        // PAGORA_FIXTURES_DIR must be set for the test run; without it the path starts at /server
        // and the file is not found.
        QFile jpeg(qEnvironmentVariable("PAGORA_FIXTURES_DIR") + QStringLiteral("/server/catalogue/covers/fx-alpha.jpg"));
        pagora::test::StoreReply reply;
        // Returns the reply untouched. "answered" is set further down, once a result has come, so
        // a missing file or a failed connection ends at the first check after sending in
        // answers().
        if (!jpeg.open(QIODevice::ReadOnly))
            return reply;
        httplib::Client client("127.0.0.1", m_store->port());
        // The header holds the token alone, with no scheme such as Bearer before it.
        const httplib::Headers headers{{"authorization", token.toStdString()}};
        // The parts are the field name, the data, the file name and the type.
        const httplib::MultipartFormDataItems items{{"image", jpeg.readAll().toStdString(), "me.jpg", "image/jpeg"}};
        auto res = client.Post(path.toStdString(), headers, items);
        if (!res)
            return reply;
        reply.answered = true;
        reply.status = res->status;
        reply.body = QByteArray::fromStdString(res->body);
        // Empty if the service sends no such header, and the content type check in answers() then
        // fails.
        reply.contentType = res->get_header_value("Content-Type");
        return reply;
    }

    // Made in initTestCase() and kept until the test object goes, so all slots talk to the same
    // service and see what earlier ones changed there.
    std::unique_ptr<StoreTestServer> m_store;
    // Tokens of the accounts and values saved from answers, by name. Upper and lower case count:
    // "demo", "reader" and "fresh" are accounts, TRACK, IMAGE, ANN, PAGES and ORDER are used in
    // paths and bodies.
    QHash<QString, QString> m_vars;
};

// Runs without a GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(StoreContractTest)
#include "tst_store_contract.moc"
