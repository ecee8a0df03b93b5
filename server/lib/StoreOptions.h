#pragma once

#include <QString>
#include <QStringList>

namespace pagora::store {

// Command-line options of pagora-store.
struct StoreOptions
{
    QString dataDir;
    QString catalogueDir;     // empty: <dataDir>/catalogue, generated when absent
    int port = 8080;          // the client's default service address; 0 picks a free port
    QString portFile;
    bool small = false;
    bool rebuild = false;
    QString demoCode;         // fixed one-time code (tests, demo); empty: random codes
    bool showCodes = false;   // print issued one-time codes on the console (local demo only)
    QString demoPassword = QStringLiteral("pagora-demo");
    QString versionState = QStringLiteral("up to date");
    int latencyMs = 0;
    int requestDeadlineMs = 10000; // a request's headers and body must arrive within this
    QStringList faults;       // "status:503:<regex>", "cut:<regex>", "slow:<ms>:<regex>"
    bool quiet = false;

    // Parses argv (without the program name). On failure fills error and returns false.
    bool parse(const QStringList &args, QString *error);
    static QString usage();
};

} // namespace pagora::store
