#pragma once

#include "storage/RecordCodec.h"

namespace pagora::storage {

// Stored layout of TocModel: type id 6, 2 numbered fields (QVariant type records::TocModel).
class tocModelAdapter : public RecordCodec
{
public:
    static constexpr int kTypeId = 6;

    int typeId() const override { return kTypeId; }
    QString name() const override { return QStringLiteral("tocModelAdapter"); }
    QMetaType metaType() const override;
    void write(ValueWriter &out, const QVariant &record) const override;
    QVariant read(ValueReader &in) const override;
};

} // namespace pagora::storage
