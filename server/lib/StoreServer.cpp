/*
 * Builds the store from its options and answers HTTP requests on the loopback address. prepare()
 * must succeed first: it makes or loads the catalogue, opens and if need be seeds the database,
 * and creates the objects that the routes use. Then start() or run() binds the port and listens,
 * on a thread of its own or on the caller's. Requests with a body pass through handleWithBody(),
 * which collects it under a size limit; handle() then applies latency and faults around the
 * router's answer. The handlers run on the library's threads and share the objects made by
 * prepare().
 */
#include "lib/StoreServer.h"

#include "lib/Accounts.h"
#include "lib/AdminRoutes.h"
#include "lib/AnnotationRoutes.h"
#include "lib/AuthRoutes.h"
#include "lib/BasketRoutes.h"
#include "lib/BookSearchIndex.h"
#include "lib/Catalogue.h"
#include "lib/Database.h"
#include "lib/FaultInjector.h"
#include "lib/GuardedHttpServer.h"
#include "lib/HttpReply.h"
#include "lib/LoopbackHost.h"
#include "lib/PaymentRoutes.h"
#include "lib/ProfileRoutes.h"
#include "lib/ReaderRoutes.h"
#include "lib/Router.h"
#include "lib/Seeder.h"
#include "lib/StoreContext.h"
#include "lib/StoreLog.h"
#include "lib/StoreRoutes.h"
#include "lib/StoreSchema.h"
#include "lib/WebRoutes.h"

#ifdef PAGORA_HAVE_STOREGEN
#include "generator/CatalogueGenerator.h"
#endif

#include <httplib.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

#include <chrono>
#include <cstdio>
#include <mutex>

#include <unistd.h>

namespace pagora::store {

namespace {
// Shared by console() and reportProgress(), so that lines written from several request threads do
// not mix.
std::mutex consoleMutex;
// 8 MiB, that is 8388608 bytes. It serves both as the library's limit and as the one counted in
// handleWithBody().
constexpr size_t maxBodyBytes = 8 * 1024 * 1024;

// A search answer that leads with a copy of its first hit, on the given page: the client must cope
// with a hit on a page the book does not have. Any other answer is left as it is.
void addStrayHit(httplib::Response &res, int page)
{
    // A body that is not a JSON object gives an empty object here, hence no data, and the answer
    // stays untouched.
    QJsonObject answer = QJsonDocument::fromJson(QByteArray::fromStdString(res.body)).object();
    QJsonArray data = answer.value(QStringLiteral("data")).toArray();
    if (data.isEmpty())
        return;
    QJsonObject stray = data.first().toObject();
    stray.insert(QStringLiteral("page_index"), page);
    data.prepend(stray);
    answer.insert(QStringLiteral("data"), data);
    HttpReply::json(res, answer, res.status);
}
} // namespace

StoreServer::StoreServer(StoreOptions options)
    : m_options(std::move(options))
{
}

StoreServer::~StoreServer()
{
    // The thread must be joined before the members go: its handlers use them, and destroying a
    // joinable std::thread ends the process.
    stop();
}

void StoreServer::reportProgress(int done, int total, const QString &title)
{
    std::lock_guard lock(consoleMutex);
    const QString counted = QStringLiteral("book %1 of %2").arg(done).arg(total);
    if (::isatty(::fileno(stdout))) {
        // On a terminal: one line that fills up, redrawn in place.
        constexpr int kWidth = 24;
        // With 3 books, the first gives 1 * 24 / 3 = 8 filled places and 16 dashes. A total of 0
        // shows a full bar instead of dividing by zero.
        const int filled = total > 0 ? done * kWidth / total : kWidth;
        const QString bar = QString(filled, QLatin1Char('#')) + QString(kWidth - filled, QLatin1Char('-'));
        // The carriage return goes back to the start of the line, and the escape sequence erases
        // what a longer title left behind. The three texts go in with one arg() call, so a "%1"
        // inside a title is not replaced.
        const QString line = QStringLiteral("\r  [%1] %2  %3\x1b[K").arg(bar, counted, title);
        std::fputs(line.toUtf8().constData(), stdout);
        if (done == total)
            std::fputs("\n", stdout);
    } else {
        std::fputs(QStringLiteral("  %1: %2\n").arg(counted, title).toUtf8().constData(), stdout);
    }
    std::fflush(stdout);
}

void StoreServer::console(const QString &line)
{
    std::lock_guard lock(consoleMutex);
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Valid only once prepare() has succeeded, as the context does not exist before.
StoreContext &StoreServer::context()
{
    return *m_context;
}

QString StoreServer::baseUrl() const
{
    // The port is 0 until bind() has run, so the address is of use only after that.
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QString StoreServer::baseFor(const httplib::Request &req) const
{
    // Answer with the loopback name the client used (127.0.0.1, localhost or [::1]); any other
    // Host text (a rebinding page, say) never ends up in the addresses we hand out.
    const QString host = QString::fromStdString(req.get_header_value("Host"));
    if (LoopbackHost::matches(host))
        return QStringLiteral("http://") + host;
    return baseUrl();
}

// The steps build on each other: the catalogue is loaded before the database is judged, because
// its version is compared with the stored one, and the context comes after all that it refers to.
// The first failure returns false, and error must point to a string, as it is written without a
// check.
bool StoreServer::prepare(QString *error)
{
    QDir data(m_options.dataDir);
    if (!data.mkpath(QStringLiteral("."))) {
        *error = QStringLiteral("cannot create %1").arg(m_options.dataDir);
        return false;
    }
    const bool ownCatalogue = m_options.catalogueDir.isEmpty();
    const QString catalogueDir = ownCatalogue ? data.filePath(QStringLiteral("catalogue")) : m_options.catalogueDir;
    const QString dbPath = data.filePath(databaseFileName());
    m_avatarDir = data.filePath(QStringLiteral("avatars"));
    if (m_options.rebuild) {
        // SQLite keeps its write-ahead log and shared memory beside the database under these
        // suffixes. They go with it, so that an old log does not meet a new database.
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(dbPath + suffix);
        QDir(m_avatarDir).removeRecursively();
        // A folder given with --catalogue-dir belongs to the caller and survives --rebuild.
        if (ownCatalogue)
            QDir(catalogueDir).removeRecursively();
    }
    // Our own catalogue folder is handed to the generator at every start (it renders nothing when
    // the folder is up to date); a missing one is generated, also into a --catalogue-dir (the
    // tests' shared cache). An existing --catalogue-dir is never touched.
    if (ownCatalogue || !QFileInfo::exists(QDir(catalogueDir).filePath(QStringLiteral("catalogue.json")))) {
#ifdef PAGORA_HAVE_STOREGEN
        console(QStringLiteral("preparing the %1 demo catalogue in %2 ...")
                    .arg(m_options.small ? QStringLiteral("small") : QStringLiteral("full"), catalogueDir));
        QString genError;
        const auto progress = [this](int done, int total, const QString &title) {
            reportProgress(done, total, title);
        };
        if (!pagora::storegen::generateCatalogue(catalogueDir, m_options.small, &genError, progress)) {
            *error = QStringLiteral("catalogue generation failed: %1").arg(genError);
            return false;
        }
#else
        *error = QStringLiteral("no catalogue in %1 and this build has no generator; use --catalogue-dir")
                     .arg(catalogueDir);
        return false;
#endif
    }
    m_catalogue = std::make_unique<Catalogue>();
    if (!m_catalogue->load(catalogueDir, error))
        return false;

    m_db = std::make_unique<Database>();
    if (!m_db->open(dbPath, error))
        return false;
    // The table is looked up first because selecting from a missing one is an SQL error; on a new
    // file the second query is not run.
    const bool seeded = m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'meta'")).toInt() > 0
                        && m_db->scalar(QStringLiteral("SELECT value FROM meta WHERE key = 'seeded'")).isValid();
    // Both the catalogue's version and the schema's must match. With StoreSchema::version at 3, a
    // database that stored 2 is rebuilt even if the books are the same.
    const bool sameCatalogue =
        seeded && m_db->scalar(QStringLiteral("SELECT value FROM meta WHERE key = 'catalogue'")).toInt()
                      == m_catalogue->version()
        && m_db->scalar(QStringLiteral("SELECT value FROM meta WHERE key = 'schema'")).toInt() == StoreSchema::version;
    if (seeded && !sameCatalogue) {
        // The books or the tables changed under the database: start it afresh rather than serve a mix.
        console(QStringLiteral("catalogue or schema changed; rebuilding the database"));
        // Closed before its files are removed, so that no connection goes on using the deleted
        // database.
        m_db->close();
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(dbPath + suffix);
        if (!m_db->open(dbPath, error))
            return false;
    }
    // Runs for a new database and for one just emptied above. A matching database is left alone,
    // so accounts and purchases last across restarts.
    if (!seeded || !sameCatalogue) {
        if (!Seeder::seed(*m_db, *m_catalogue, m_options.demoPassword)) {
            *error = QStringLiteral("seeding the database failed");
            return false;
        }
    }

    m_faults = std::make_unique<FaultInjector>();
    m_faults->setLatency(m_options.latencyMs);
    // The option parser only collected these texts, so a malformed --fault stops the start here.
    for (const QString &fault : std::as_const(m_options.faults)) {
        if (!m_faults->addDescription(fault, error))
            return false;
    }
    auto out = [this](const QString &line) { console(line); };
    m_accounts = std::make_unique<Accounts>(*m_db, m_options.demoCode, m_options.showCodes, out);
    // The context keeps references, not copies: the database, catalogue, accounts and faults must
    // already exist and must not be replaced while it is in use.
    m_context = std::make_unique<StoreContext>(*m_db, *m_catalogue, *m_accounts, *m_faults, out);
    m_context->setVersionState(m_options.versionState);
    m_searchIndex = std::make_unique<BookSearchIndex>(*m_catalogue);
    installRoutes();
    return true;
}

void StoreServer::installRoutes()
{
    // Created last in prepare(), so bind() can take a router that exists as the sign that the rest
    // is ready.
    m_router = std::make_unique<Router>();
    m_router->setUserResolver([this](const QString &token) { return m_accounts->userForToken(token); });
    AuthRoutes::install(*m_router, *m_context);
    ProfileRoutes::install(*m_router, *m_context, m_avatarDir);
    ReaderRoutes::install(*m_router, *m_context, *m_searchIndex);
    AnnotationRoutes::install(*m_router, *m_context);
    StoreRoutes::install(*m_router, *m_context);
    BasketRoutes::install(*m_router, *m_context);
    PaymentRoutes::install(*m_router, *m_context);
    WebRoutes::install(*m_router, *m_context);
    AdminRoutes::install(*m_router, *m_context);
}

void StoreServer::handle(const httplib::Request &req, httplib::Response &res)
{
    const QString path = Router::normalisedPath(req.path);
    // Admin paths get neither latency nor faults, so a fault whose pattern matches every path
    // cannot block them.
    const bool admin = path.startsWith(AdminRoutes::prefix());
    std::optional<FaultRule> fault;
    if (!admin) {
        if (const int latency = m_faults->latency(); latency > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(latency));
        fault = m_faults->take(path);
    }
    // A status fault answers in place of the router, so the request has no effect on the data.
    // With the other kinds the route runs in full first, and only its answer is altered.
    if (fault && fault->kind == FaultRule::Kind::Status) {
        if (fault->status == 422)
            HttpReply::unprocessable(res, QStringLiteral("خطای آزمایشی"));
        else
            HttpReply::message(res, fault->status, QStringLiteral("injected fault"));
    } else {
        Exchange ex{req, res, {}, baseFor(req)};
        m_router->dispatch(ex);
    }
    if (fault && fault->kind == FaultRule::Kind::StrayHit) {
        addStrayHit(res, fault->page);
    } else if (fault && fault->kind != FaultRule::Kind::Status) {
        // The body moves to shared storage because the library calls the providers below after
        // handle() has returned, when res.body no longer holds it.
        auto body = std::make_shared<std::string>(std::move(res.body));
        res.body.clear();
        std::string type = res.get_header_value("Content-Type");
        if (type.empty())
            type = "application/octet-stream";
        if (fault->kind == FaultRule::Kind::Cut) {
            // Announce the whole length, send half of it, then drop the connection.
            const size_t half = body->size() / 2;
            // A body of 1001 bytes is announced as 1001. The first call sends 500, and the next
            // one, at offset 500, returns false, which makes the library give up the connection.
            res.set_content_provider(body->size(), type, [body, half](size_t offset, size_t, httplib::DataSink &sink) {
                if (offset >= half)
                    return false;
                sink.write(body->data() + offset, half - offset);
                return true;
            });
        } else {
            const size_t chunk = size_t(fault->chunkBytes);
            const int delay = fault->delayMs;
            res.set_content_provider(body->size(), type,
                                     [body, chunk, delay](size_t offset, size_t length, httplib::DataSink &sink) {
                                         // The least of the chunk size, what the library asks for
                                         // and what is left. With chunks of 1000, a body of 2500
                                         // goes out as 1000, 1000 and 500.
                                         const size_t n = std::min({chunk, length, body->size() - offset});
                                         // The first piece goes out at once; the delay stands only
                                         // between pieces.
                                         if (offset > 0)
                                             std::this_thread::sleep_for(std::chrono::milliseconds(delay));
                                         sink.write(body->data() + offset, n);
                                         return true;
                                     });
        }
    }
    // Written before a cut or slowed body is sent, so the line shows the status and not how the
    // transfer ended. Requests refused in handleWithBody() do not get here.
    if (!m_options.quiet)
        console(QStringLiteral("%1 %2 -> %3").arg(QString::fromStdString(req.method), path).arg(res.status));
}

void StoreServer::handleWithBody(const httplib::Request &req, httplib::Response &res,
                                 const httplib::ContentReader &reader)
{
    // The request comes in const and without its body, so a copy is filled and passed on. To
    // handle() it looks like any other request.
    httplib::Request whole = req;
    size_t taken = 0;
    bool tooLarge = false;
    // Counts a piece before it is stored, so the one that crosses the limit is not kept: 8388608
    // bytes pass, one more fails. tooLarge remembers the cause, since the reader itself only
    // reports false.
    auto room = [&](size_t n) {
        taken += n;
        tooLarge = taken > maxBodyBytes;
        return !tooLarge;
    };
    bool read = false;
    if (req.is_multipart_form_data()) {
        // Points to the part being received. The container allows several parts with the same
        // name, and content that arrives before any part is refused.
        auto part = whole.files.end();
        read = reader(
            [&](const httplib::MultipartFormData &file) {
                part = whole.files.emplace(file.name, file);
                return true;
            },
            [&](const char *data, size_t n) {
                if (!room(n) || part == whole.files.end())
                    return false;
                part->second.content.append(data, n);
                return true;
            });
    } else {
        read = reader([&](const char *data, size_t n) {
            if (!room(n))
                return false;
            whole.body.append(data, n);
            return true;
        });
    }
    // A declared length over the limit is refused by the library itself, before any byte is read.
    if (tooLarge || (!read && res.status == 413)) {
        // The rest of the body may still be on its way. On a connection kept open it would be read
        // as the start of the next request.
        res.set_header("Connection", "close");
        HttpReply::message(res, 413, QStringLiteral("request body too large"));
        return;
    }
    // Reading failed for a reason other than size, such as a client that hung up halfway. The
    // routes do not see such a partial body.
    if (!read) {
        res.set_header("Connection", "close");
        HttpReply::message(res, 400, QStringLiteral("request body incomplete"));
        return;
    }
    handle(whole, res);
}

bool StoreServer::bind(QString *error)
{
    if (!m_router) {
        *error = QStringLiteral("prepare() was not run");
        return false;
    }
    // Held by its own type until the deadline is set, because m_http only knows the base class.
    auto http = std::make_unique<GuardedHttpServer>();
    http->setRequestDeadline(std::chrono::milliseconds(m_options.requestDeadlineMs));
    m_http = std::move(http);
    // The library holds a body with a length to this limit; a chunked one it would take whole,
    // however long, so bodies are read here, counted as they come.
    m_http->set_payload_max_length(maxBodyBytes);
    m_http->set_keep_alive_max_count(1000);
    auto handler = [this](const httplib::Request &req, httplib::Response &res) { handle(req, res); };
    auto reading = [this](const httplib::Request &req, httplib::Response &res, const httplib::ContentReader &reader) {
        handleWithBody(req, res, reader);
    };
    // Every path goes to the same handlers, as the router does the matching. The methods that may
    // carry a body use the form with a content reader, which leaves the body unread until
    // handleWithBody() asks for it.
    const std::string any = ".*";
    m_http->Get(any, handler);
    m_http->Post(any, reading);
    m_http->Put(any, reading);
    m_http->Delete(any, reading);
    m_http->Patch(any, reading);
    m_http->Options(any, handler);
    m_http->set_exception_handler([this](const httplib::Request &, httplib::Response &res, std::exception_ptr) {
        HttpReply::message(res, 500, QStringLiteral("internal error"));
        console(QStringLiteral("internal error while answering"));
    });
    // The library also calls this for error statuses set by the routes, so a body that is already
    // there must be kept.
    m_http->set_error_handler([](const httplib::Request &, httplib::Response &res) {
        // Errors found by the HTTP layer itself (413, 400 ...) still get a short JSON body.
        if (res.body.empty())
            HttpReply::message(res, res.status, QStringLiteral("request rejected"));
    });
    if (m_options.port == 0) {
        m_port = m_http->bind_to_any_port("127.0.0.1");
    } else {
        // Failure becomes -1, as bind_to_any_port() reports it, so one check below covers both
        // ways.
        m_port = m_http->bind_to_port("127.0.0.1", m_options.port) ? m_options.port : -1;
    }
    if (m_port <= 0) {
        *error = QStringLiteral("cannot listen on 127.0.0.1:%1").arg(m_options.port);
        return false;
    }
    if (!m_options.portFile.isEmpty()) {
        // Written only after the port is bound. QSaveFile renames a finished temporary file into
        // place on commit(), so a program waiting for the file does not read half a number.
        QSaveFile f(m_options.portFile);
        if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray::number(m_port) + '\n') < 0 || !f.commit()) {
            *error = QStringLiteral("cannot write %1").arg(m_options.portFile);
            return false;
        }
    }
    console(QStringLiteral("pagora-store listening on %1").arg(baseUrl()));
    return true;
}

bool StoreServer::start(QString *error)
{
    if (!bind(error))
        return false;
    m_thread = std::thread([this] { m_http->listen_after_bind(); });
    // Waits in steps of a millisecond, about five seconds at most, so that the caller can send
    // requests as soon as start() returns true.
    for (int i = 0; i < 5000 && !m_http->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!m_http->is_running()) {
        *error = QStringLiteral("the HTTP server did not start");
        return false;
    }
    return true;
}

bool StoreServer::run(QString *error)
{
    if (!bind(error))
        return false;
    // Blocks until stop() is called from another thread or listening fails.
    return m_http->listen_after_bind();
}

void StoreServer::stop()
{
    // Must come before the join: it makes listen_after_bind() return, and without that the join
    // would wait forever. After run(), or on a second call, there is no thread left to join.
    if (m_http)
        m_http->stop();
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace pagora::store
