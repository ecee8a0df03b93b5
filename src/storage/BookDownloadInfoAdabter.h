#pragma once

#include "storage/RecordCodec.h"

namespace pagora::storage {

// Stored layout of BookDownloadInfo: type id 3, 3 numbered fields (QVariant type records::BookDownloadInfo).
class BookDownloadInfoAdabter : public RecordCodec
{
public:
    static constexpr int kTypeId = 3;

    int typeId() const override { return kTypeId; }
    QString name() const override { return QStringLiteral("BookDownloadInfoAdabter"); }
    QMetaType metaType() const override;
    void write(ValueWriter &out, const QVariant &record) const override;
    QVariant read(ValueReader &in) const override;
};

} // namespace pagora::storage
