#include "storage/ValueWriter.h"

#include "storage/CodecRegistry.h"
#include "storage/RecordCodec.h"
#include "storage/ValueTag.h"

#include <QtEndian>

#include <cstring>

namespace pagora::storage {

ValueWriter::ValueWriter(const CodecRegistry &registry) : m_registry(registry) {}

void ValueWriter::fail(const QString &message)
{
    // Later failures don't replace the message, so error() names the first cause.
    if (m_ok) {
        m_ok = false;
        m_error = message;
    }
}

// After true the caller must decrement m_depth when done; after false there is nothing to undo.
// Level 64 still passes, level 65 fails.
bool ValueWriter::enter()
{
    if (!m_ok)
        return false;
    // Deeper nesting than this is a bug (or a cycle through shared records), not data.
    if (++m_depth > maxDepth) {
        fail(QStringLiteral("value nested too deeply"));
        --m_depth;
        return false;
    }
    return true;
}

void ValueWriter::writeTag(quint8 tag)
{
    m_data.append(char(tag));
}

void ValueWriter::appendCount(QByteArray &out, quint64 count)
{
    do {
        quint8 b = count & 0x7f;
        count >>= 7;
        if (count)
            b |= 0x80;
        out.append(char(b));
    } while (count);
}

void ValueWriter::writeCount(quint64 count)
{
    appendCount(m_data, count);
}

void ValueWriter::writeNull()
{
    writeTag(quint8(ValueTag::Null));
}

void ValueWriter::writeInt(qint64 value)
{
    writeTag(quint8(ValueTag::Int));
    char buf[8];
    qToLittleEndian<qint64>(value, buf);
    m_data.append(buf, 8);
}

void ValueWriter::writeDouble(double value)
{
    writeTag(quint8(ValueTag::Double));
    quint64 bits;
    // Copies the bit pattern without converting the number, so the byte order can be set on an
    // integer.
    std::memcpy(&bits, &value, 8);
    char buf[8];
    qToLittleEndian<quint64>(bits, buf);
    m_data.append(buf, 8);
}

void ValueWriter::writeBool(bool value)
{
    writeTag(quint8(value ? ValueTag::True : ValueTag::False));
}

void ValueWriter::writeText(const QString &value)
{
    writeTag(quint8(ValueTag::Text));
    const QByteArray utf8 = value.toUtf8();
    // The length counts UTF-8 bytes, not QChars: "é" is one QChar but has length 2.
    writeCount(quint64(utf8.size()));
    m_data.append(utf8);
}

void ValueWriter::writeBytes(const QByteArray &value)
{
    writeTag(quint8(ValueTag::Bytes));
    writeCount(quint64(value.size()));
    m_data.append(value);
}

void ValueWriter::writeList(const QVariantList &value)
{
    writeTag(quint8(ValueTag::List));
    writeCount(quint64(value.size()));
    for (const QVariant &item : value)
        writeValue(item);
}

void ValueWriter::writeMap(const QVariantMap &value)
{
    writeTag(quint8(ValueTag::Map));
    writeCount(quint64(value.size()));
    for (auto it = value.begin(); it != value.end(); ++it) {
        const QByteArray key = it.key().toUtf8();
        // Keys carry no tag because they are always text. QVariantMap iterates in key order, so
        // the entries are written sorted.
        writeCount(quint64(key.size()));
        m_data.append(key);
        writeValue(it.value());
    }
}

void ValueWriter::beginRecord(int fieldCount)
{
    // The count has one byte on disk. Nothing here compares it with the field() calls that follow;
    // the codec must make them agree.
    if (fieldCount < 0 || fieldCount > 255) {
        fail(QStringLiteral("record with %1 fields").arg(fieldCount));
        return;
    }
    m_data.append(char(quint8(fieldCount)));
}

void ValueWriter::field(int number)
{
    if (number < 0 || number > 255) {
        fail(QStringLiteral("field number %1").arg(number));
        return;
    }
    m_data.append(char(quint8(number)));
}

void ValueWriter::writeRecord(const QVariant &value)
{
    // Looked up before anything is appended, so a type without a codec leaves no record tag
    // behind.
    const RecordCodec *codec = m_registry.byMetaType(value.metaType());
    if (!codec) {
        fail(QStringLiteral("no codec for values of type %1").arg(QString::fromLatin1(value.typeName())));
        return;
    }
    writeTag(quint8(ValueTag::Record));
    writeCount(quint64(codec->typeId()));
    codec->write(*this, value);
}

void ValueWriter::writeValue(const QVariant &value)
{
    if (!enter())
        return;
    if (!value.isValid()) {
        writeNull();
    } else {
        switch (value.typeId()) {
        case QMetaType::Nullptr:
            writeNull();
            break;
        case QMetaType::Bool:
            writeBool(value.toBool());
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            writeInt(value.toLongLong());
            break;
        case QMetaType::ULongLong:
            // 9223372036854775807 is the largest value accepted; one more would turn negative as a
            // qint64.
            if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
                fail(QStringLiteral("unsigned value out of range"));
            else
                writeInt(qint64(value.toULongLong()));
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            // Widening a float is exact, but it is read back as a double.
            writeDouble(value.toDouble());
            break;
        case QMetaType::QString:
            writeText(value.toString());
            break;
        case QMetaType::QByteArray:
            writeBytes(value.toByteArray());
            break;
        case QMetaType::QVariantList:
        case QMetaType::QStringList:
            // A QStringList becomes a list of QString variants, so its own type isn't kept; a
            // QVariantHash likewise ends up as a map.
            writeList(value.toList());
            break;
        case QMetaType::QVariantMap:
        case QMetaType::QVariantHash:
            writeMap(value.toMap());
            break;
        default:
            writeRecord(value);
            break;
        }
    }
    // Pairs with the successful enter() above; the branches must not return early, or the depth
    // would stay raised.
    --m_depth;
}

} // namespace pagora::storage
