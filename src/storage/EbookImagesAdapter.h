#pragma once

#include "storage/RecordCodec.h"

namespace pagora::storage {

// Stored layout of ebook_images (the bytes of one page image): type id 1, 1 numbered field (QVariant type records::EbookImages).
class EbookImagesAdapter : public RecordCodec
{
public:
    static constexpr int kTypeId = 1;

    int typeId() const override { return kTypeId; }
    QString name() const override { return QStringLiteral("EbookImagesAdapter"); }
    QMetaType metaType() const override;
    void write(ValueWriter &out, const QVariant &record) const override;
    QVariant read(ValueReader &in) const override;
};

} // namespace pagora::storage
