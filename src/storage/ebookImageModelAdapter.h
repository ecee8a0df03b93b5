#pragma once

#include "storage/RecordCodec.h"

namespace pagora::storage {

// Stored layout of EbookImageModel: type id 8, 3 numbered fields (QVariant type records::EbookImageModel).
class ebookImageModelAdapter : public RecordCodec
{
public:
    static constexpr int kTypeId = 8;

    int typeId() const override { return kTypeId; }
    QString name() const override { return QStringLiteral("ebookImageModelAdapter"); }
    QMetaType metaType() const override;
    void write(ValueWriter &out, const QVariant &record) const override;
    QVariant read(ValueReader &in) const override;
};

} // namespace pagora::storage
