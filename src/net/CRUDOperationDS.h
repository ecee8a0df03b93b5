#pragma once

#include <QMap>
#include <QString>
#include <QVariantMap>

namespace pagora::net {

// A form's validation result: one message per field key, plus a free-form map.
class CRUDOperationDS
{
public:
    // A later message for the same key replaces the earlier one.
    void addNewErrorMessage(const QString &message, const QString &key) { m_errors.insert(key, message); }
    void addErrorMessageRange(const CRUDOperationDS &other)
    {
        for (auto it = other.m_errors.cbegin(); it != other.m_errors.cend(); ++it)
            m_errors.insert(it.key(), it.value());
    }
    // True when no message is held.
    bool flag() const { return m_errors.isEmpty(); }

    QString message(const QString &key) const { return m_errors.value(key); }
    const QMap<QString, QString> &errors() const { return m_errors; }
    QVariantMap &extra() { return m_extra; }
    const QVariantMap &extra() const { return m_extra; }

    bool operator==(const CRUDOperationDS &other) const
    {
        return m_errors == other.m_errors && m_extra == other.m_extra;
    }

private:
    QMap<QString, QString> m_errors;
    QVariantMap m_extra;
};

} // namespace pagora::net
