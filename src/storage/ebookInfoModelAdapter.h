#pragma once

#include "storage/RecordCodec.h"

namespace pagora::storage {

// Stored layout of EbookInfoModel: type id 9, 3 numbered fields (QVariant type records::EbookInfoModel).
class ebookInfoModelAdapter : public RecordCodec
{
public:
    static constexpr int kTypeId = 9;

    int typeId() const override { return kTypeId; }
    QString name() const override { return QStringLiteral("ebookInfoModelAdapter"); }
    QMetaType metaType() const override;
    void write(ValueWriter &out, const QVariant &record) const override;
    QVariant read(ValueReader &in) const override;
};

} // namespace pagora::storage
