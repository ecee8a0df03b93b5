#pragma once

#include "storage/RecordCodec.h"

namespace pagora::storage {

// Stored layout of EbookElementV2Model: type id 11, 4 numbered fields (QVariant type records::EbookElementV2Model).
class wbookElementV2ModelAdapter : public RecordCodec
{
public:
    static constexpr int kTypeId = 11;

    int typeId() const override { return kTypeId; }
    QString name() const override { return QStringLiteral("wbookElementV2ModelAdapter"); }
    QMetaType metaType() const override;
    void write(ValueWriter &out, const QVariant &record) const override;
    QVariant read(ValueReader &in) const override;
};

} // namespace pagora::storage
