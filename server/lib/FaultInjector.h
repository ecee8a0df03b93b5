#pragma once

#include <QJsonObject>
#include <QList>
#include <QRegularExpression>
#include <QString>

#include <mutex>
#include <optional>

namespace pagora::store {

// A fault for the answers to the paths that match a pattern.
struct FaultRule
{
    enum class Kind { Status, Cut, Slow, StrayHit };
    Kind kind = Kind::Status;
    QRegularExpression pattern;
    int status = 503;     // Status: the forced status
    int delayMs = 200;    // Slow: pause between two pieces of the body
    int chunkBytes = 256; // Slow: bytes per piece
    int remaining = -1;   // how many answers it still affects; -1: all
    int page = -1;        // StrayHit: the page the extra hit names

    QJsonObject toJson() const;
};

// Fault modes for tests: added latency, a forced status, a connection cut in the middle of a
// body, a slow body, and a stray hit (a search answer that leads with a copy of its first hit on a
// page the caller chooses, such as one the book does not have). Shared by the server threads.
class FaultInjector
{
public:
    void setLatency(int ms);
    int latency() const;

    // "status:503:REGEX", "cut:REGEX", "slow:MS:REGEX", "hit:PAGE:REGEX" (the pattern is searched
    // in the path).
    bool addDescription(const QString &text, QString *error);
    // {"kind": "status"|"cut"|"slow"|"hit"|"latency", "pattern", "status", "ms", "chunk", "page",
    //  "times"}
    bool addJson(const QJsonObject &object, QString *error);
    void clear();
    QJsonObject toJson() const;

    // The first rule whose pattern matches the path; counts one use of it.
    std::optional<FaultRule> take(const QString &path);

private:
    bool add(FaultRule rule, const QString &pattern, QString *error);

    mutable std::mutex m_mutex;
    int m_latencyMs = 0;
    QList<FaultRule> m_rules;
};

} // namespace pagora::store
