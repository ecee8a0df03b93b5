// Record JSON decoding: any input must either fail cleanly or decode into a record that writes
// back to JSON, decodes again to the same record, and survives the store's codecs.
#include "records/AnnotaionModel.h"
#include "records/BookDownloadInfo.h"
#include "records/EbookModel.h"
#include "records/LibraryBookModel.h"
#include "records/SearchBookModel.h"
#include "records/SearchModel.h"
#include "storage/CodecRegistry.h"
#include "storage/ValueCodec.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstdlib>

using namespace pagora::records;
using namespace pagora::storage;

namespace {

const CodecRegistry &registry()
{
    static const CodecRegistry r = [] {
        CodecRegistry c;
        CodecRegistry::addDefaults(c);
        return c;
    }();
    return r;
}

void check(bool condition)
{
    if (!condition)
        abort();
}

// Immutable records: JSON and store round trips give an equal record.
template <typename T>
void immutable(const QJsonObject &json)
{
    QString error;
    const std::optional<T> first = T::fromJson(json, &error);
    if (!first) {
        check(!error.isEmpty());
        return;
    }
    const std::optional<T> second = T::fromJson(first->toJson());
    check(second.has_value());
    check(*second == *first);
    check(qHash(*second) == qHash(*first));
    if constexpr (std::is_same_v<T, AnnotaionModel> || std::is_same_v<T, LibraryBookModel>
                  || std::is_same_v<T, BookDownloadInfo>) {
        const auto bytes = ValueCodec::encode(registry(), QVariant::fromValue(*first));
        if (bytes) { // a free-form value nested past the store's depth limit is refused, not stored
            const auto back = ValueCodec::decode(registry(), *bytes);
            check(back.has_value());
            check(back->template value<T>() == *first);
        }
    }
}

// Mutable records compare by identity: compare their JSON forms instead.
template <typename T>
void mutableRecord(const QJsonObject &json)
{
    QString error;
    const std::shared_ptr<T> first = T::fromJson(json, &error);
    if (!first) {
        check(!error.isEmpty());
        return;
    }
    const QJsonObject written = first->toJson();
    const std::shared_ptr<T> second = T::fromJson(written);
    check(second != nullptr);
    check(second->toJson() == written);
    const auto bytes = ValueCodec::encode(registry(), QVariant::fromValue(first));
    if (bytes) {
        const auto back = ValueCodec::decode(registry(), *bytes);
        check(back.has_value());
        const auto copy = back->template value<std::shared_ptr<T>>();
        check(copy != nullptr);
        check(copy->toJson() == written);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray text(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    if (!doc.isObject())
        return 0;
    const QJsonObject json = doc.object();
    switch (data[0] % 8) {
    case 0:
        mutableRecord<EbookModel>(json);
        break;
    case 1:
        mutableRecord<EbookPageModel>(json);
        break;
    case 2:
        mutableRecord<WordModel>(json);
        break;
    case 3:
        immutable<AnnotaionModel>(json);
        break;
    case 4:
        immutable<LibraryBookModel>(json);
        break;
    case 5:
        immutable<SearchBookModel>(json);
        break;
    case 6:
        immutable<BookDownloadInfo>(json);
        break;
    default: {
        // In-book search pages hold mutable words: equal only to themselves.
        const auto page = SearchModel::fromJson(json);
        if (page)
            check(SearchModel::fromJson(page->toJson()).has_value());
        break;
    }
    }
    return 0;
}
