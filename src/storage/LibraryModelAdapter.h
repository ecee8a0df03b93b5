#pragma once

#include "storage/RecordCodec.h"

namespace pagora::storage {

// Stored layout of LibraryBookModel: type id 4, 7 numbered fields (QVariant type records::LibraryBookModel).
class LibraryModelAdapter : public RecordCodec
{
public:
    static constexpr int kTypeId = 4;

    int typeId() const override { return kTypeId; }
    QString name() const override { return QStringLiteral("LibraryModelAdapter"); }
    QMetaType metaType() const override;
    void write(ValueWriter &out, const QVariant &record) const override;
    QVariant read(ValueReader &in) const override;
};

} // namespace pagora::storage
