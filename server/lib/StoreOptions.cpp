/*
 * Turns the command line into a StoreOptions and holds the help text that describes it. One pass
 * over the arguments writes values straight into the fields, which start with the defaults of the
 * header. The first bad argument ends the pass with a message, and fields set before it keep their
 * new values. Only what can be judged from the text alone is checked here; folders, the port and
 * fault descriptions are tried later by StoreServer.
 */
#include "lib/StoreOptions.h"

namespace pagora::store {

// The defaults named in this text (8080, pagora-demo, 10000) are written out by hand and repeat
// the initialisers in StoreOptions.h, so the two must be changed together.
QString StoreOptions::usage()
{
    return QStringLiteral(
        "usage: pagora-store --data-dir DIR [options]\n"
        "  --data-dir DIR        database and generated catalogue live here (required)\n"
        "  --catalogue-dir DIR   serve this catalogue folder instead of DIR/catalogue\n"
        "  --port N              port on 127.0.0.1 (default 8080; 0 picks a free one)\n"
        "  --port-file F         write the chosen port to F once listening\n"
        "  --small               generate the small catalogue (3 short books)\n"
        "  --rebuild             delete the database (and a generated catalogue) and start afresh\n"
        "  --demo-code CODE      every one-time code is CODE (six digits)\n"
        "  --show-codes          print issued one-time codes on the console\n"
        "  --demo-password PW    password of the demo account (default pagora-demo)\n"
        "  --version-state S     answer of the version check: \"up to date\", \"not required\", \"required\"\n"
        "  --latency MS          add MS milliseconds before every answer\n"
        "  --request-deadline MS a request must arrive whole within MS milliseconds (default 10000)\n"
        "  --fault FAULT         status:CODE:REGEX | cut:REGEX | slow:MS:REGEX | hit:PAGE:REGEX (repeatable)\n"
        "  --quiet               no request lines on the console\n");
}

bool StoreOptions::parse(const QStringList &args, QString *error)
{
    // Returns false itself, so a branch can store its message and leave parse() in one statement.
    // A null error is allowed here.
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // Takes the argument after the option and moves i onto it, so the loop does not read the
        // value as an option of its own. The value is taken as it stands, even if it begins with
        // dashes. It returns false when the option was the last argument.
        auto value = [&](QString *out) {
            if (i + 1 >= args.size())
                return false;
            *out = args.at(++i);
            return true;
        };
        QString v;
        if (arg == QLatin1String("--data-dir")) {
            if (!value(&dataDir))
                return fail(QStringLiteral("--data-dir needs a folder"));
        } else if (arg == QLatin1String("--catalogue-dir")) {
            if (!value(&catalogueDir))
                return fail(QStringLiteral("--catalogue-dir needs a folder"));
        } else if (arg == QLatin1String("--port")) {
            bool ok = false;
            // The order counts: the value is fetched, then converted, then ok is tested, and only
            // then the range. "80x" fails on ok, 70000 on the range, and 0 passes.
            if (!value(&v) || (port = v.toInt(&ok), !ok) || port < 0 || port > 65535)
                return fail(QStringLiteral("--port needs a number from 0 to 65535"));
        } else if (arg == QLatin1String("--port-file")) {
            if (!value(&portFile))
                return fail(QStringLiteral("--port-file needs a file name"));
        } else if (arg == QLatin1String("--small")) {
            small = true;
        } else if (arg == QLatin1String("--rebuild")) {
            rebuild = true;
        } else if (arg == QLatin1String("--demo-code")) {
            if (!value(&demoCode) || demoCode.size() != 6
                || !std::all_of(demoCode.begin(), demoCode.end(), [](QChar c) { return c.isDigit(); }))
                return fail(QStringLiteral("--demo-code needs six digits"));
        } else if (arg == QLatin1String("--show-codes")) {
            showCodes = true;
        } else if (arg == QLatin1String("--demo-password")) {
            if (!value(&demoPassword) || demoPassword.size() < 6)
                return fail(QStringLiteral("--demo-password needs at least six characters"));
        } else if (arg == QLatin1String("--version-state")) {
            if (!value(&versionState))
                return fail(QStringLiteral("--version-state needs a state"));
        } else if (arg == QLatin1String("--latency")) {
            bool ok = false;
            if (!value(&v) || (latencyMs = v.toInt(&ok), !ok) || latencyMs < 0)
                return fail(QStringLiteral("--latency needs milliseconds"));
        } else if (arg == QLatin1String("--request-deadline")) {
            bool ok = false;
            if (!value(&v) || (requestDeadlineMs = v.toInt(&ok), !ok) || requestDeadlineMs <= 0)
                return fail(QStringLiteral("--request-deadline needs milliseconds"));
        } else if (arg == QLatin1String("--fault")) {
            if (!value(&v))
                return fail(QStringLiteral("--fault needs a description"));
            // Each --fault adds to the list, while other options that take a value keep the last
            // one given. The text is parsed only in StoreServer::prepare().
            faults << v;
        } else if (arg == QLatin1String("--quiet")) {
            quiet = true;
        } else {
            return fail(QStringLiteral("unknown option %1").arg(arg));
        }
    }
    // Checked after the loop, so --data-dir may stand anywhere among the arguments. An empty
    // folder name is refused here too.
    if (dataDir.isEmpty())
        return fail(QStringLiteral("--data-dir is required"));
    return true;
}

} // namespace pagora::store
