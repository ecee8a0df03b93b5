#pragma once

#include <QByteArray>
#include <QHash>
#include <QVariant>

namespace pagora::storage {

class CodecRegistry;

// Reads values in the store's encoding (see ValueTag.h). Every read is bounds-checked: a
// truncated or damaged input makes the reader fail, never crash or over-allocate.
//
// Plain values come back as: null → QVariant::fromValue(nullptr), Int → qint64, Double → double,
// bool, QString, QByteArray, QVariantList, QVariantMap; records as their codec's QVariant.
class ValueReader
{
public:
    // Reads from `data` starting at byte `start`.
    ValueReader(const QByteArray &data, const CodecRegistry &registry, qsizetype start = 0);
    // The same, owning the bytes: a large byte string that ends the input (a page image) is then
    // handed out without a copy.
    ValueReader(QByteArray &&data, const CodecRegistry &registry, qsizetype start = 0);

    bool ok() const { return m_ok; }
    bool atEnd() const { return m_pos >= m_data.size(); }

    // One value; an invalid QVariant (and ok() false) when the input is damaged.
    QVariant readValue();
    // For codecs: the record body (field count, then numbered values) as a map field → value.
    // Repeated numbers keep the last value; unknown numbers are simply there for the codec to skip.
    bool readFields(QHash<int, QVariant> &fields);

    void fail() { m_ok = false; }

    // Stepping through a value without building it, for readers that decode part of a large
    // record first (StagedEbookRecord). Each step checks bounds as readValue() does.
    qsizetype position() const { return m_pos; }
    // A record's start: its tag, type id and field count (one level deeper).
    bool enterRecord(int &typeId, int &fieldCount);
    // The number of the field that follows.
    bool readFieldNumber(int &number);
    // A list's start: its tag and element count (one level deeper); false (without moving) when
    // the value is no list.
    bool enterList(qsizetype &count);
    // For a reader started inside a value: how deep its start lies, so the depth bound is the
    // same as for a reader of the whole value.
    void startAtDepth(int depth) { m_depth = depth; }
    // Walks over one value: the same checks as readValue() (tags, lengths, known type ids,
    // depth) at a fraction of its cost, since nothing is built.
    bool skipValue();

private:
    bool readByte(quint8 &out);
    bool readCount(quint64 &out);
    bool readRaw(qsizetype size, QByteArray &out);

    QByteArray m_owned;
    const QByteArray &m_data;
    const CodecRegistry &m_registry;
    qsizetype m_pos;
    bool m_ok = true;
    int m_depth = 0;
};

} // namespace pagora::storage
