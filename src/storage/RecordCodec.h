#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace pagora::storage {

class ValueReader;
class ValueWriter;

// One record codec: a fixed type id (stored with every record, so it never changes), the C++
// type it handles, and the write/read of its numbered fields. Two codecs are equal when their
// type ids are.
class RecordCodec
{
public:
    virtual ~RecordCodec() = default;

    virtual int typeId() const = 0;
    // The codec's documented name, e.g. "EbookModelAdapter".
    virtual QString name() const = 0;
    // The QVariant type of the records it writes and reads.
    virtual QMetaType metaType() const = 0;
    // Writes the record body (field count, then numbered values); the type id is already written.
    virtual void write(ValueWriter &out, const QVariant &record) const = 0;
    // Reads a record body; an invalid QVariant when the record is damaged or a known field has the
    // wrong type. Field numbers the record does not define are skipped.
    virtual QVariant read(ValueReader &in) const = 0;

    bool operator==(const RecordCodec &other) const { return typeId() == other.typeId(); }
};

} // namespace pagora::storage
