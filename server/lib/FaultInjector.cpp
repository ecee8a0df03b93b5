/*
 * Keeps a list of fault rules and one latency value, and tells the caller which fault applies to a
 * path; carrying the fault out is left to that caller. Rules come in as colon-separated text or as
 * JSON, and both ways end in add(), which compiles the pattern. take() picks the first matching
 * rule and uses up one of its counted uses. One mutex guards rules and latency, so rules can
 * change while requests are being answered.
 */
#include "lib/FaultInjector.h"

#include <QJsonArray>

namespace pagora::store {

static QString kindName(FaultRule::Kind kind)
{
    switch (kind) {
    case FaultRule::Kind::Status:
        return QStringLiteral("status");
    case FaultRule::Kind::Cut:
        return QStringLiteral("cut");
    case FaultRule::Kind::Slow:
        return QStringLiteral("slow");
    case FaultRule::Kind::StrayHit:
        return QStringLiteral("hit");
    }
    return {};
}

// Uses the keys that addJson() reads. "times" shows the uses still left, not the number first
// given.
QJsonObject FaultRule::toJson() const
{
    return {{QStringLiteral("kind"), kindName(kind)},
            {QStringLiteral("pattern"), pattern.pattern()},
            {QStringLiteral("status"), status},
            {QStringLiteral("ms"), delayMs},
            {QStringLiteral("chunk"), chunkBytes},
            {QStringLiteral("page"), page},
            {QStringLiteral("times"), remaining}};
}

void FaultInjector::setLatency(int ms)
{
    std::lock_guard lock(m_mutex);
    m_latencyMs = qBound(0, ms, 60000);
}

int FaultInjector::latency() const
{
    std::lock_guard lock(m_mutex);
    return m_latencyMs;
}

// An empty pattern becomes ".", which fits any ordinary path. Patterns are not anchored: "/pages/"
// matches anywhere in the path unless the rule writes ^ or $ itself.
bool FaultInjector::add(FaultRule rule, const QString &pattern, QString *error)
{
    rule.pattern = QRegularExpression(pattern.isEmpty() ? QStringLiteral(".") : pattern);
    if (!rule.pattern.isValid()) {
        if (error)
            *error = QStringLiteral("bad pattern: %1").arg(rule.pattern.errorString());
        return false;
    }
    std::lock_guard lock(m_mutex);
    m_rules.append(rule);
    return true;
}

// "status:503:/books/" splits into kind, code and pattern. The pattern is everything after the
// last fixed field, so it may contain colons itself. Numbers that are malformed or out of range
// fall through to the error at the end.
bool FaultInjector::addDescription(const QString &text, QString *error)
{
    const QString kind = text.section(u':', 0, 0);
    FaultRule rule;
    bool ok = true;
    if (kind == QLatin1String("status")) {
        rule.kind = FaultRule::Kind::Status;
        rule.status = text.section(u':', 1, 1).toInt(&ok);
        ok = ok && rule.status >= 100 && rule.status <= 599;
        if (ok)
            return add(rule, text.section(u':', 2), error);
    } else if (kind == QLatin1String("cut")) {
        rule.kind = FaultRule::Kind::Cut;
        return add(rule, text.section(u':', 1), error);
    } else if (kind == QLatin1String("slow")) {
        rule.kind = FaultRule::Kind::Slow;
        rule.delayMs = text.section(u':', 1, 1).toInt(&ok);
        ok = ok && rule.delayMs >= 0 && rule.delayMs <= 10000;
        if (ok)
            return add(rule, text.section(u':', 2), error);
    } else if (kind == QLatin1String("hit")) {
        rule.kind = FaultRule::Kind::StrayHit;
        rule.page = text.section(u':', 1, 1).toInt(&ok);
        if (ok)
            return add(rule, text.section(u':', 2), error);
    }
    if (error)
        *error = QStringLiteral("bad fault %1 (status:CODE:REGEX, cut:REGEX, slow:MS:REGEX, hit:PAGE:REGEX)").arg(text);
    return false;
}

bool FaultInjector::addJson(const QJsonObject &o, QString *error)
{
    const QString kind = o.value(QLatin1String("kind")).toString();
    if (kind == QLatin1String("latency")) {
        // setLatency() takes the lock itself, so it is called here without holding it. Latency is
        // a single setting, not a rule, and needs no pattern.
        setLatency(o.value(QLatin1String("ms")).toInt());
        return true;
    }
    FaultRule rule;
    // Without "times" the value is -1, which take() never counts down, so the rule stays until
    // clear().
    rule.remaining = o.value(QLatin1String("times")).toInt(-1);
    if (kind == QLatin1String("status")) {
        rule.kind = FaultRule::Kind::Status;
        rule.status = o.value(QLatin1String("status")).toInt(503);
        if (rule.status < 100 || rule.status > 599) {
            if (error)
                *error = QStringLiteral("status must be 100 to 599");
            return false;
        }
    } else if (kind == QLatin1String("cut")) {
        rule.kind = FaultRule::Kind::Cut;
    } else if (kind == QLatin1String("slow")) {
        rule.kind = FaultRule::Kind::Slow;
        // Out-of-range values are pulled to the nearest limit here, whereas the text form refuses
        // them: 20000 ms becomes 10000 in JSON but is an error in "slow:20000:".
        rule.delayMs = qBound(0, o.value(QLatin1String("ms")).toInt(200), 10000);
        rule.chunkBytes = qBound(1, o.value(QLatin1String("chunk")).toInt(256), 1 << 20);
    } else if (kind == QLatin1String("hit")) {
        rule.kind = FaultRule::Kind::StrayHit;
        rule.page = o.value(QLatin1String("page")).toInt(-1);
    } else {
        if (error)
            *error = QStringLiteral("kind must be latency, status, cut, slow or hit");
        return false;
    }
    return add(rule, o.value(QLatin1String("pattern")).toString(), error);
}

void FaultInjector::clear()
{
    std::lock_guard lock(m_mutex);
    m_rules.clear();
    m_latencyMs = 0;
}

QJsonObject FaultInjector::toJson() const
{
    std::lock_guard lock(m_mutex);
    QJsonArray rules;
    for (const FaultRule &r : m_rules)
        rules.append(r.toJson());
    return {{QStringLiteral("latency_ms"), m_latencyMs}, {QStringLiteral("rules"), rules}};
}

// Order matters: a later rule for the same path is reached only after the earlier ones that match
// it are used up.
std::optional<FaultRule> FaultInjector::take(const QString &path)
{
    std::lock_guard lock(m_mutex);
    for (int i = 0; i < m_rules.size(); ++i) {
        FaultRule &rule = m_rules[i];
        if (!rule.pattern.match(path).hasMatch())
            continue;
        // Copied before the countdown, because removeAt() leaves the reference dangling and the
        // caller uses the rule after the lock is released.
        FaultRule copy = rule;
        // With 2 uses left, the first call lowers the count to 1 and the second removes the rule.
        // A count of 0 or below from the start is never lowered, so such a rule has no limit.
        if (rule.remaining > 0 && --rule.remaining == 0)
            m_rules.removeAt(i);
        return copy;
    }
    return std::nullopt;
}

} // namespace pagora::store
