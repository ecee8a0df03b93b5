#pragma once

#include "storage/RecordCodec.h"

#include <QHash>
#include <QList>

#include <memory>

namespace pagora::storage {

// The record codecs known to a store, by type id and by C++ type, in registration order.
class CodecRegistry
{
public:
    // False (and nothing registered) when the type id or the C++ type already has a codec.
    bool add(std::shared_ptr<const RecordCodec> codec);

    const RecordCodec *byTypeId(int typeId) const;
    const RecordCodec *byMetaType(QMetaType type) const;
    // Type ids in the order the codecs were registered.
    QList<int> typeIds() const;

    // The eleven codecs of the reader's records, registered in their fixed order: type ids 1 to 9,
    // then 11, then 10 (ebook_images, AnnotaionModel, BookDownloadInfo, LibraryBookModel,
    // EbookModel, TocModel, EbookPageModel, EbookImageModel, EbookInfoModel,
    // EbookElementV2Model, WordModel).
    static void addDefaults(CodecRegistry &registry);

private:
    QList<std::shared_ptr<const RecordCodec>> m_codecs;
    QHash<int, const RecordCodec *> m_byId;
    QHash<int, const RecordCodec *> m_byMetaType;
};

} // namespace pagora::storage
