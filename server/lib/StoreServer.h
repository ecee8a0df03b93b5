#pragma once

#include "lib/StoreOptions.h"

#include <QString>

#include <atomic>
#include <memory>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
class ContentReader;
} // namespace httplib

namespace pagora::store {

class Accounts;
class BookSearchIndex;
class Catalogue;
class Database;
class FaultInjector;
class Router;
struct StoreContext;

// pagora-store: prepares the data folder (catalogue, database, seed) and answers HTTP on
// 127.0.0.1 with a pool of threads. Usable in-process (tests) and from main().
class StoreServer
{
public:
    explicit StoreServer(StoreOptions options);
    ~StoreServer();
    StoreServer(const StoreServer &) = delete;
    StoreServer &operator=(const StoreServer &) = delete;

    // Makes the catalogue (generated when absent), opens and seeds the database.
    bool prepare(QString *error);
    // Binds the port and starts answering on a thread of its own.
    bool start(QString *error);
    // Answers on the calling thread until stop() (main()).
    bool run(QString *error);
    void stop();

    int port() const { return m_port; }
    QString baseUrl() const;
    StoreContext &context();
    const StoreOptions &options() const { return m_options; }

    static QString databaseFileName() { return QStringLiteral("store.sqlite"); }

private:
    bool bind(QString *error);
    void installRoutes();
    void handle(const httplib::Request &req, httplib::Response &res);
    // Reads a request's body (a plain one or the parts of a form), at most the body limit
    // whatever its framing, then answers it with handle().
    void handleWithBody(const httplib::Request &req, httplib::Response &res, const httplib::ContentReader &reader);
    void console(const QString &line);
    // The demo catalogue's generation, book by book: a filling bar on a terminal, a line per
    // book otherwise.
    void reportProgress(int done, int total, const QString &title);
    QString baseFor(const httplib::Request &req) const;

    StoreOptions m_options;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<Catalogue> m_catalogue;
    std::unique_ptr<Accounts> m_accounts;
    std::unique_ptr<FaultInjector> m_faults;
    std::unique_ptr<StoreContext> m_context;
    std::unique_ptr<BookSearchIndex> m_searchIndex;
    std::unique_ptr<Router> m_router;
    std::unique_ptr<httplib::Server> m_http;
    std::thread m_thread;
    int m_port = 0;
    QString m_avatarDir;
};

} // namespace pagora::store
