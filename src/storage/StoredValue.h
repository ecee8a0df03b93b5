#pragma once

#include <QMetaType>
#include <QVariant>

namespace pagora::storage {

// The outcome of one read: the value, or why there is none. A damaged record (truncated, wrong
// field kinds, unknown type id) is reported as Damaged and never as a value.
class StoredValue
{
public:
    enum class Status { Found, Absent, Damaged, Failed };

    StoredValue() = default;
    StoredValue(Status status, QVariant value = {}) : m_status(status), m_value(std::move(value)) {}

    Status status() const { return m_status; }
    bool found() const { return m_status == Status::Found; }
    // The value when found; an invalid QVariant otherwise.
    const QVariant &value() const { return m_value; }

private:
    Status m_status = Status::Absent;
    QVariant m_value;
};

} // namespace pagora::storage

Q_DECLARE_METATYPE(pagora::storage::StoredValue)
