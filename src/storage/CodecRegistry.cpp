/*
 * Keeps the record codecs and finds them by stored type id or by C++ type. The list owns the
 * codecs, while the two hashes hold plain pointers into it; add() is the one place that fills all
 * three, which keeps them in step.
 */
#include "storage/CodecRegistry.h"

#include "storage/AnnotaionModelAdapter.h"
#include "storage/BookDownloadInfoAdabter.h"
#include "storage/EbookImagesAdapter.h"
#include "storage/EbookModelAdapter.h"
#include "storage/LibraryModelAdapter.h"
#include "storage/ebookImageModelAdapter.h"
#include "storage/ebookInfoModelAdapter.h"
#include "storage/ebookPageModelAdapter.h"
#include "storage/tocModelAdapter.h"
#include "storage/wbookElementV2ModelAdapter.h"
#include "storage/wordModelAdapter.h"

namespace pagora::storage {

bool CodecRegistry::add(std::shared_ptr<const RecordCodec> codec)
{
    // Both keys are checked before anything is inserted, so a refused codec leaves no half entry
    // behind.
    if (!codec || m_byId.contains(codec->typeId()) || m_byMetaType.contains(codec->metaType().id()))
        return false;
    // The raw pointers are taken before the move below empties the shared pointer. They stay valid
    // when the list grows, because the codec object itself does not move.
    m_byId.insert(codec->typeId(), codec.get());
    m_byMetaType.insert(codec->metaType().id(), codec.get());
    m_codecs.append(std::move(codec));
    return true;
}

const RecordCodec *CodecRegistry::byTypeId(int typeId) const
{
    return m_byId.value(typeId, nullptr);
}

const RecordCodec *CodecRegistry::byMetaType(QMetaType type) const
{
    if (!type.isValid())
        return nullptr;
    return m_byMetaType.value(type.id(), nullptr);
}

QList<int> CodecRegistry::typeIds() const
{
    QList<int> ids;
    // Goes through the list because a QHash has no dependable order.
    for (const auto &c : m_codecs)
        ids.append(c->typeId());
    return ids;
}

void CodecRegistry::addDefaults(CodecRegistry &r)
{
    // The results are ignored: on a registry that already has one of these codecs, the existing
    // one stays.
    r.add(std::make_shared<EbookImagesAdapter>());
    r.add(std::make_shared<AnnotaionModelAdapter>());
    r.add(std::make_shared<BookDownloadInfoAdabter>());
    r.add(std::make_shared<LibraryModelAdapter>());
    r.add(std::make_shared<EbookModelAdapter>());
    r.add(std::make_shared<tocModelAdapter>());
    r.add(std::make_shared<ebookPageModelAdapter>());
    r.add(std::make_shared<ebookImageModelAdapter>());
    r.add(std::make_shared<ebookInfoModelAdapter>());
    r.add(std::make_shared<wbookElementV2ModelAdapter>());
    r.add(std::make_shared<wordModelAdapter>());
}

} // namespace pagora::storage
