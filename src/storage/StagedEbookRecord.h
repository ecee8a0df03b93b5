#pragma once

#include "records/EbookModel.h"
#include "records/EbookPageModel.h"
#include "storage/CodecRegistry.h"

#include <QByteArray>
#include <QList>

#include <memory>
#include <optional>

namespace pagora::storage {

// A stored e-book record (EbookModelAdapter) decoded in two steps, the stored bytes unchanged:
// first the book's own fields (contents, counts) and the few pages a reader shows at once, then
// every other page, on any thread. Decoding a 300-page book whole takes far longer than
// drawing its first page; the first step only walks over the other pages. That walk checks the
// whole record's structure, so a record cut short or damaged there is refused at once, as a
// whole read refuses it.
class StagedEbookRecord
{
public:
    // nullopt when the bytes (with their format byte) are no readable e-book record. `first`:
    // the list positions of the pages decoded at once; positions outside the book are ignored.
    static std::optional<StagedEbookRecord> read(std::shared_ptr<const CodecRegistry> registry, QByteArray bytes,
                                                 const QList<int> &first);

    // The book with its own fields and a page list of full length, in which only the first
    // pages are there (the others are null).
    records::EbookModelPtr head() const { return m_head; }
    // Whether any page is left to decode.
    bool hasRest() const;
    // Every page in list order: the first pages as head() got them, the others decoded now.
    // nullopt when one of them is damaged. Safe on any thread (it touches nothing head() holds
    // but the first pages' pointers).
    std::optional<QList<records::EbookPageModelPtr>> rest() const;

private:
    std::shared_ptr<const CodecRegistry> m_registry;
    QByteArray m_bytes;
    QList<qsizetype> m_pageStarts;
    QList<records::EbookPageModelPtr> m_first;
    records::EbookModelPtr m_head;
};

} // namespace pagora::storage
