#include "storage/ValueReader.h"

#include "storage/CodecRegistry.h"
#include "storage/RecordCodec.h"
#include "storage/ValueTag.h"
#include "storage/ValueWriter.h"

#include <QtEndian>

#include <cstring>

namespace pagora::storage {

ValueReader::ValueReader(const QByteArray &data, const CodecRegistry &registry, qsizetype start)
    : m_data(data), m_registry(registry), m_pos(start)
{
}

ValueReader::ValueReader(QByteArray &&data, const CodecRegistry &registry, qsizetype start)
    : m_owned(std::move(data)), m_data(m_owned), m_registry(registry), m_pos(start)
{
}

bool ValueReader::readByte(quint8 &out)
{
    if (!m_ok || m_pos >= m_data.size()) {
        m_ok = false;
        return false;
    }
    out = quint8(m_data.at(m_pos++));
    return true;
}

// Seven bits per byte, lowest group first, with the top bit meaning that more follow. The bytes
// 0xAC 0x02 give 44 + (2 << 7) = 300.
bool ValueReader::readCount(quint64 &out)
{
    out = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        quint8 b;
        if (!readByte(b))
            return false;
        out |= quint64(b & 0x7f) << shift;
        if (!(b & 0x80))
            return true;
    }
    // Ten bytes have been read and the last still announces another: no 64-bit number needs that
    // many, so it is damage.
    m_ok = false;
    return false;
}

bool ValueReader::readRaw(qsizetype size, QByteArray &out)
{
    if (!m_ok || size < 0 || size > m_data.size() - m_pos) {
        m_ok = false;
        return false;
    }
    // Below this a copy costs less than giving the whole buffer away.
    constexpr qsizetype kHandOver = 16 * 1024;
    if (size >= kHandOver && m_pos + size == m_data.size() && &m_data == &m_owned) {
        // The rest of the input is this string: the buffer itself becomes it (dropping the bytes
        // before it only moves the start). Nothing is left to read, as at the end of the input.
        const qsizetype start = m_pos;
        out = std::move(m_owned);
        out.remove(0, start);
        m_pos = 0;
        return true;
    }
    out = m_data.mid(m_pos, size);
    m_pos += size;
    return true;
}

QVariant ValueReader::readValue()
{
    quint8 tag;
    if (!readByte(tag))
        return {};
    // The writer's own limit applies here, so crafted or damaged nesting cannot exhaust the stack.
    // Each path past this point has to lower m_depth again.
    if (++m_depth > ValueWriter::maxDepth) {
        m_ok = false;
        --m_depth;
        return {};
    }
    QVariant result;
    switch (ValueTag(tag)) {
    case ValueTag::Null:
        // A stored null is a valid QVariant holding nullptr, which keeps it distinct from the
        // invalid QVariant returned on failure.
        result = QVariant::fromValue(nullptr);
        break;
    case ValueTag::Int:
    case ValueTag::Double: {
        QByteArray raw;
        if (!readRaw(8, raw))
            break;
        const quint64 bits = qFromLittleEndian<quint64>(raw.constData());
        if (ValueTag(tag) == ValueTag::Int) {
            result = QVariant::fromValue(qint64(bits));
        } else {
            double d;
            // Copies the bit pattern unchanged; a cast would convert the integer's numeric value
            // instead.
            std::memcpy(&d, &bits, 8);
            result = d;
        }
        break;
    }
    case ValueTag::False:
        result = false;
        break;
    case ValueTag::True:
        result = true;
        break;
    case ValueTag::Text:
    case ValueTag::Bytes: {
        quint64 size;
        QByteArray raw;
        // The size is checked while still unsigned: a value above the qsizetype range would turn
        // negative in the cast.
        if (!readCount(size) || size > quint64(m_data.size() - m_pos) || !readRaw(qsizetype(size), raw)) {
            m_ok = false;
            break;
        }
        result = ValueTag(tag) == ValueTag::Text ? QVariant(QString::fromUtf8(raw)) : QVariant(raw);
        break;
    }
    case ValueTag::List: {
        quint64 count;
        // Every element takes at least one byte: a larger count is damage, not a reason to allocate.
        if (!readCount(count) || count > quint64(m_data.size() - m_pos)) {
            m_ok = false;
            break;
        }
        QVariantList list;
        list.reserve(qsizetype(count));
        // Stops at the first bad element, so a large count in damaged data does not keep the loop
        // running.
        for (quint64 i = 0; i < count && m_ok; ++i)
            list.append(readValue());
        if (m_ok)
            result = list;
        break;
    }
    case ValueTag::Map: {
        quint64 count;
        // Each entry takes at least one byte, so a count above the bytes left cannot be genuine.
        if (!readCount(count) || count > quint64(m_data.size() - m_pos)) {
            m_ok = false;
            break;
        }
        QVariantMap map;
        for (quint64 i = 0; i < count && m_ok; ++i) {
            quint64 keySize;
            QByteArray key;
            if (!readCount(keySize) || keySize > quint64(m_data.size() - m_pos) || !readRaw(qsizetype(keySize), key)) {
                m_ok = false;
                break;
            }
            QVariant v = readValue();
            // A repeated key replaces the earlier entry.
            if (m_ok)
                map.insert(QString::fromUtf8(key), v);
        }
        if (m_ok)
            result = map;
        break;
    }
    case ValueTag::Record: {
        quint64 typeId;
        // Bounds the id before it is narrowed to int, so a large one cannot wrap round to a
        // registered type.
        if (!readCount(typeId) || typeId > 0xffff) {
            m_ok = false;
            break;
        }
        const RecordCodec *codec = m_registry.byTypeId(int(typeId));
        if (!codec) {
            m_ok = false;
            break;
        }
        result = codec->read(*this);
        // A codec reports bad fields by returning an invalid QVariant; this turns that into a
        // failure of the whole read.
        if (!result.isValid())
            m_ok = false;
        break;
    }
    default:
        m_ok = false;
        break;
    }
    --m_depth;
    // Drops whatever was built so far, so a damaged value never comes back in part.
    if (!m_ok)
        return {};
    return result;
}

// Reads a count byte, then pairs of field number and value, so at most 255 fields in any order. If
// a number repeats, the later value stays. After a false return, `fields` may hold the entries
// read before the failure, so use it only on true.
bool ValueReader::readFields(QHash<int, QVariant> &fields)
{
    quint8 count;
    if (!readByte(count))
        return false;
    for (int i = 0; i < count; ++i) {
        quint8 number;
        if (!readByte(number))
            return false;
        QVariant v = readValue();
        if (!m_ok)
            return false;
        fields.insert(number, v);
    }
    return true;
}

bool ValueReader::enterRecord(int &typeId, int &fieldCount)
{
    quint8 tag;
    quint64 id;
    quint8 count;
    if (!readByte(tag) || ValueTag(tag) != ValueTag::Record || !readCount(id) || id > 0xffff || !readByte(count)) {
        m_ok = false;
        return false;
    }
    typeId = int(id);
    fieldCount = count;
    ++m_depth;
    return true;
}

bool ValueReader::readFieldNumber(int &number)
{
    quint8 n;
    if (!readByte(n))
        return false;
    number = n;
    return true;
}

bool ValueReader::enterList(qsizetype &count)
{
    if (!m_ok || m_pos >= m_data.size() || ValueTag(quint8(m_data.at(m_pos))) != ValueTag::List)
        return false;
    ++m_pos;
    quint64 n;
    if (!readCount(n) || n > quint64(m_data.size() - m_pos)) {
        m_ok = false;
        return false;
    }
    count = qsizetype(n);
    ++m_depth;
    return true;
}

bool ValueReader::skipValue()
{
    quint8 tag;
    if (!readByte(tag))
        return false;
    if (++m_depth > ValueWriter::maxDepth) {
        m_ok = false;
        --m_depth;
        return false;
    }
    auto skipBytes = [this](quint64 size) {
        if (size > quint64(m_data.size() - m_pos)) {
            m_ok = false;
            return false;
        }
        m_pos += qsizetype(size);
        return true;
    };
    quint64 count = 0;
    switch (ValueTag(tag)) {
    case ValueTag::Null:
    case ValueTag::False:
    case ValueTag::True:
        break;
    case ValueTag::Int:
    case ValueTag::Double:
        skipBytes(8);
        break;
    case ValueTag::Text:
    case ValueTag::Bytes:
        if (readCount(count))
            skipBytes(count);
        break;
    case ValueTag::List:
        if (!readCount(count) || count > quint64(m_data.size() - m_pos)) {
            m_ok = false;
            break;
        }
        for (quint64 i = 0; i < count && m_ok; ++i)
            skipValue();
        break;
    case ValueTag::Map:
        if (!readCount(count) || count > quint64(m_data.size() - m_pos)) {
            m_ok = false;
            break;
        }
        for (quint64 i = 0; i < count && m_ok; ++i) {
            quint64 keySize;
            if (readCount(keySize) && skipBytes(keySize))
                skipValue();
        }
        break;
    case ValueTag::Record: {
        quint64 typeId;
        quint8 fields;
        if (!readCount(typeId) || typeId > 0xffff || !m_registry.byTypeId(int(typeId)) || !readByte(fields)) {
            m_ok = false;
            break;
        }
        for (int i = 0; i < fields && m_ok; ++i) {
            quint8 number;
            if (readByte(number))
                skipValue();
        }
        break;
    }
    default:
        m_ok = false;
        break;
    }
    --m_depth;
    return m_ok;
}

} // namespace pagora::storage
