#pragma once

#include "storage/RecordCodec.h"

namespace pagora::storage {

// Stored layout of AnnotaionModel: type id 2, 9 numbered fields (QVariant type records::AnnotaionModel).
class AnnotaionModelAdapter : public RecordCodec
{
public:
    static constexpr int kTypeId = 2;

    int typeId() const override { return kTypeId; }
    QString name() const override { return QStringLiteral("AnnotaionModelAdapter"); }
    QMetaType metaType() const override;
    void write(ValueWriter &out, const QVariant &record) const override;
    QVariant read(ValueReader &in) const override;
};

} // namespace pagora::storage
