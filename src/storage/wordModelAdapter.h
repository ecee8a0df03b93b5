#pragma once

#include "storage/RecordCodec.h"

namespace pagora::storage {

// Stored layout of WordModel: type id 10, 17 numbered fields (QVariant type records::WordModelPtr).
class wordModelAdapter : public RecordCodec
{
public:
    static constexpr int kTypeId = 10;

    int typeId() const override { return kTypeId; }
    QString name() const override { return QStringLiteral("wordModelAdapter"); }
    QMetaType metaType() const override;
    void write(ValueWriter &out, const QVariant &record) const override;
    QVariant read(ValueReader &in) const override;
};

} // namespace pagora::storage
