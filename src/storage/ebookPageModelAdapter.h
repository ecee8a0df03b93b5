#pragma once

#include "storage/RecordCodec.h"

namespace pagora::storage {

// Stored layout of EbookPageModel: type id 7, 6 numbered fields (QVariant type records::EbookPageModelPtr).
class ebookPageModelAdapter : public RecordCodec
{
public:
    static constexpr int kTypeId = 7;

    int typeId() const override { return kTypeId; }
    QString name() const override { return QStringLiteral("ebookPageModelAdapter"); }
    QMetaType metaType() const override;
    void write(ValueWriter &out, const QVariant &record) const override;
    QVariant read(ValueReader &in) const override;
};

} // namespace pagora::storage
