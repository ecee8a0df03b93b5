/*
 * Splits an encoded e-book record into a small head for the normal codec and a table of byte
 * offsets for the pages. One walk over the bytes copies the book's other fields into that head and
 * notes where each page starts; the requested pages are then decoded from their offsets. The
 * remaining pages are decoded later from the same kept bytes, so the bytes, the offsets and the
 * list of first pages belong together, index for index.
 */
#include "storage/StagedEbookRecord.h"

#include "storage/EbookModelAdapter.h"
#include "storage/ValueCodec.h"
#include "storage/ValueReader.h"
#include "storage/ValueTag.h"
#include "storage/ValueWriter.h"
#include "storage/ebookPageModelAdapter.h"

namespace pagora::storage {

using records::EbookModelPtr;
using records::EbookPageModelPtr;

namespace {

// The field of EbookModelAdapter that holds the pages.
constexpr int kPagesField = 6;
// How deep a page lies in the record: inside the book's record and its page list.
constexpr int kPageDepth = 2;

// Peeks at the record header with a reader of its own, so the caller's position does not move. The
// caller needs this type check because skipValue() also passes over values that are not pages.
bool isPageRecord(const QByteArray &bytes, const CodecRegistry &registry, qsizetype start)
{
    ValueReader peek(bytes, registry, start);
    peek.startAtDepth(kPageDepth);
    int typeId = 0;
    int fields = 0;
    return peek.enterRecord(typeId, fields) && typeId == ebookPageModelAdapter::kTypeId;
}

EbookPageModelPtr pageAt(const QByteArray &bytes, const CodecRegistry &registry, qsizetype start)
{
    ValueReader in(bytes, registry, start);
    in.startAtDepth(kPageDepth);
    const QVariant value = in.readValue();
    if (!in.ok() || value.metaType() != QMetaType::fromType<EbookPageModelPtr>())
        return nullptr;
    return value.value<EbookPageModelPtr>();
}

} // namespace

std::optional<StagedEbookRecord> StagedEbookRecord::read(std::shared_ptr<const CodecRegistry> registry,
                                                         QByteArray bytes, const QList<int> &first)
{
    // Byte 0 is the format version, which is why the reader below starts at offset 1.
    if (!registry || bytes.isEmpty() || quint8(bytes.at(0)) != ValueCodec::formatVersion)
        return std::nullopt;
    ValueReader in(bytes, *registry, 1);
    int typeId = 0;
    int fieldCount = 0;
    if (!in.enterRecord(typeId, fieldCount) || typeId != EbookModelAdapter::kTypeId)
        return std::nullopt;

    // The book's own fields are decoded by its codec, from a copy of the record whose page list
    // is empty: the same checks as a whole read, for a few hundred bytes.
    QByteArray head;
    head.append(char(ValueCodec::formatVersion));
    head.append(char(ValueTag::Record));
    ValueWriter::appendCount(head, EbookModelAdapter::kTypeId);
    const qsizetype countAt = head.size();
    head.append(char(0)); // the field count, set below
    int headFields = 0;
    bool pagesSeen = false;
    QList<qsizetype> starts;
    for (int i = 0; i < fieldCount; ++i) {
        int number = 0;
        if (!in.readFieldNumber(number))
            return std::nullopt;
        const qsizetype valueStart = in.position();
        qsizetype count = 0;
        if (number == kPagesField) {
            if (!in.enterList(count))
                return std::nullopt;
            // As in a whole read, a later field of the same number is the one that counts.
            pagesSeen = true;
            starts.clear();
            starts.reserve(count);
            for (qsizetype p = 0; p < count; ++p) {
                starts.append(in.position());
                // The peek leaves the position alone and skipValue() moves it past the page, so
                // the next round notes the next page's start.
                if (!isPageRecord(bytes, *registry, in.position()) || !in.skipValue())
                    return std::nullopt;
            }
            in.startAtDepth(1); // back inside the book's record
            continue;
        }
        if (!in.ok() || !in.skipValue())
            return std::nullopt;
        head.append(char(number));
        // Copies the encoded value unread: with valueStart 20 and a position of 27 after the skip,
        // 7 bytes.
        head.append(bytes.constData() + valueStart, in.position() - valueStart);
        ++headFields;
    }
    if (!in.ok() || !in.atEnd() || !pagesSeen)
        return std::nullopt;
    // Added once after the loop, however often the field occurred, so it counts as one head field.
    head.append(char(kPagesField));
    head.append(char(ValueTag::List));
    ValueWriter::appendCount(head, 0);
    ++headFields;
    // The count is stored in one byte; 256 would wrap to 0.
    if (headFields > 255)
        return std::nullopt;
    head[countAt] = char(headFields);

    const std::optional<QVariant> decoded = ValueCodec::decode(*registry, head);
    if (!decoded || decoded->metaType() != QMetaType::fromType<EbookModelPtr>())
        return std::nullopt;
    StagedEbookRecord record;
    record.m_head = decoded->value<EbookModelPtr>();
    if (!record.m_head)
        return std::nullopt;
    record.m_first.resize(starts.size());
    for (int position : first) {
        // With five pages and `first` {0, 0, 9}, page 0 is decoded once; the repeat and the 9 are
        // skipped.
        if (position < 0 || position >= starts.size() || record.m_first.at(position))
            continue;
        EbookPageModelPtr page = pageAt(bytes, *registry, starts.at(position));
        if (!page)
            return std::nullopt;
        record.m_first[position] = page;
    }
    record.m_head->pages = record.m_first;
    // Moved only now, because the page decoding above still reads the registry, bytes and offsets.
    record.m_registry = std::move(registry);
    record.m_bytes = std::move(bytes);
    record.m_pageStarts = std::move(starts);
    return record;
}

bool StagedEbookRecord::hasRest() const
{
    for (const EbookPageModelPtr &page : m_first) {
        if (!page)
            return true;
    }
    return false;
}

std::optional<QList<EbookPageModelPtr>> StagedEbookRecord::rest() const
{
    // Filled in a copy, so m_first keeps its gaps: hasRest() answers the same afterwards, and
    // another call decodes those pages again.
    QList<EbookPageModelPtr> pages = m_first;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (pages.at(i))
            continue;
        pages[i] = pageAt(m_bytes, *m_registry, m_pageStarts.at(i));
        if (!pages.at(i))
            return std::nullopt;
    }
    return pages;
}

} // namespace pagora::storage
