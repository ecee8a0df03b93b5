#pragma once

#include "storage/ValueTag.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace pagora::storage {

class CodecRegistry;

// Writes values in the store's encoding (see ValueTag.h). Plain values come from QVariant: null
// (invalid or std::nullptr_t), bool, any integer type, double/float, QString, QByteArray,
// QVariantList/QStringList, QVariantMap/QVariantHash; every other type must have a codec in the
// registry and is written as a record. An unsupported value marks the writer failed.
class ValueWriter
{
public:
    explicit ValueWriter(const CodecRegistry &registry);

    bool ok() const { return m_ok; }
    const QString &error() const { return m_error; }
    const QByteArray &data() const { return m_data; }

    void writeValue(const QVariant &value);
    void writeNull();
    void writeInt(qint64 value);
    void writeDouble(double value);
    void writeBool(bool value);
    void writeText(const QString &value);
    void writeBytes(const QByteArray &value);
    void writeList(const QVariantList &value);
    void writeMap(const QVariantMap &value);

    // For codecs: a record body is beginRecord(count), then count × (field(n), one value).
    void beginRecord(int fieldCount);
    void field(int number);

    template <typename T>
    void writeOptional(const std::optional<T> &value)
    {
        if (!value)
            writeNull();
        else
            writeValue(QVariant::fromValue(*value));
    }

    template <typename T>
    void writeListOf(const QList<T> &values)
    {
        // Counted as one level, as the reader counts it, so whatever is written can be read.
        if (!enter())
            return;
        writeTag(quint8(ValueTag::List));
        writeCount(quint64(values.size()));
        for (const T &v : values)
            writeValue(QVariant::fromValue(v));
        --m_depth;
    }

    void fail(const QString &message);

    // Values nested deeper than this are refused on writing and treated as damage on reading.
    static constexpr int maxDepth = 64;
    // A count (length, element or type id) as the encoding writes it, appended to `out`.
    static void appendCount(QByteArray &out, quint64 count);

private:
    bool enter();
    void writeTag(quint8 tag);
    void writeCount(quint64 count);
    void writeRecord(const QVariant &value);

    const CodecRegistry &m_registry;
    QByteArray m_data;
    bool m_ok = true;
    QString m_error;
    int m_depth = 0;
};

} // namespace pagora::storage
