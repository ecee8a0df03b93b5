#pragma once

#include "storage/RecordCodec.h"

namespace pagora::storage {

// Stored layout of EbookModel: type id 5, 7 numbered fields (QVariant type records::EbookModelPtr).
class EbookModelAdapter : public RecordCodec
{
public:
    static constexpr int kTypeId = 5;

    int typeId() const override { return kTypeId; }
    QString name() const override { return QStringLiteral("EbookModelAdapter"); }
    QMetaType metaType() const override;
    void write(ValueWriter &out, const QVariant &record) const override;
    QVariant read(ValueReader &in) const override;
};

} // namespace pagora::storage
