/*
 * Holds a library entry whose book details stay an undecoded map, and digs single values out of
 * that map on demand. Reading checks the entry's own fields strictly but only requires book to be
 * an object, so the accessors must cope with absent keys and unexpected types inside it. They do
 * so by returning an empty text or -1 rather than failing. Comparison and hashing hand the map to
 * FreeValue.
 */
#include "records/LibraryBookModel.h"

#include "records/FreeValue.h"
#include "records/JsonFields.h"
#include "records/JsonOut.h"
#include "records/RecordHash.h"

namespace pagora::records {

namespace {
// Gives scalars a text form, so a version stored as 2 or as "2" reads the same. Null, lists and
// maps give an empty string.
QString textForm(const QVariant &v)
{
    if (FreeValue::isNull(v))
        return {};
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QString::number(v.toLongLong());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return {};
    }
}

// Tests the stored type instead of converting, so the text "320" or the number 320.5 gives no
// value.
std::optional<qint64> wholeNumber(const QVariant &v)
{
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return v.toLongLong();
    return std::nullopt;
}
} // namespace

LibraryBookModel::LibraryBookModel(std::optional<qint64> id, std::optional<qint64> last_read_page_index,
                                   std::optional<QString> token, std::optional<qint64> expire_at,
                                   std::optional<qint64> created_at, std::optional<qint64> updated_at,
                                   std::optional<QVariantMap> book)
    : m_id(id), m_last_read_page_index(last_read_page_index), m_token(std::move(token)), m_expire_at(expire_at),
      m_created_at(created_at), m_updated_at(updated_at), m_book(std::move(book))
{
}

std::optional<LibraryBookModel> LibraryBookModel::fromJson(const QJsonObject &json, QString *error)
{
    JsonFields f(json, error);
    // C++ leaves the evaluation order of these arguments open, so with two bad fields either one's
    // message may be the one kept.
    LibraryBookModel m(f.integer("id"), f.integer("last_read_page_index"), f.text("token"), f.integer("expire_at"),
                       f.integer("created_at"), f.integer("updated_at"), f.freeObject("book"));
    if (!f.ok())
        return std::nullopt;
    return m;
}

QJsonObject LibraryBookModel::toJson() const
{
    QJsonObject o;
    JsonOut::put(o, "id", m_id);
    JsonOut::put(o, "last_read_page_index", m_last_read_page_index);
    JsonOut::put(o, "token", m_token);
    JsonOut::put(o, "expire_at", m_expire_at);
    JsonOut::put(o, "created_at", m_created_at);
    JsonOut::put(o, "updated_at", m_updated_at);
    if (m_book)
        o.insert(QLatin1String("book"), FreeValue::toJson(*m_book));
    return o;
}

QString LibraryBookModel::bookToken() const
{
    return m_book ? textForm(m_book->value(QStringLiteral("token"))) : QString();
}

qint64 LibraryBookModel::bookPagesCount() const
{
    if (!m_book)
        return -1;
    // The book's own count wins, even when it is 0; the e_book count is used only if the first is
    // absent or not an integer. With pages_count null and e_book.pages_count 320 the result is
    // 320.
    if (auto n = wholeNumber(m_book->value(QStringLiteral("pages_count"))))
        return *n;
    // toMap() gives an empty map when e_book is absent or not a map, so the lookup finds nothing
    // and the result is -1.
    const QVariantMap ebook = m_book->value(QStringLiteral("e_book")).toMap();
    if (auto n = wholeNumber(ebook.value(QStringLiteral("pages_count"))))
        return *n;
    return -1;
}

QString LibraryBookModel::ebookVersion() const
{
    if (!m_book)
        return {};
    return textForm(m_book->value(QStringLiteral("e_book")).toMap().value(QStringLiteral("version")));
}

bool LibraryBookModel::usesSecondaryImages() const
{
    // The match is case-sensitive and on the prefix: "ocr2" qualifies, while "OCR" or a missing
    // version does not.
    return ebookVersion().startsWith(QLatin1String("ocr"));
}

bool operator==(const LibraryBookModel &a, const LibraryBookModel &b)
{
    // Comparing has_value() first means both maps exist whenever they are dereferenced; two
    // entries without a book count as equal there.
    return a.m_id == b.m_id && a.m_last_read_page_index == b.m_last_read_page_index && a.m_token == b.m_token
        && a.m_expire_at == b.m_expire_at && a.m_created_at == b.m_created_at && a.m_updated_at == b.m_updated_at
        && a.m_book.has_value() == b.m_book.has_value() && (!a.m_book || FreeValue::equal(*a.m_book, *b.m_book));
}

size_t qHash(const LibraryBookModel &v, size_t seed)
{
    seed = RecordHash::of(v.id(), seed);
    seed = RecordHash::of(v.last_read_page_index(), seed);
    seed = RecordHash::of(v.token(), seed);
    seed = RecordHash::of(v.expire_at(), seed);
    seed = RecordHash::of(v.created_at(), seed);
    seed = RecordHash::of(v.updated_at(), seed);
    // FreeValue::hash is the counterpart of the FreeValue::equal used above: books differing only
    // in 1 against 1.0 are equal and must hash alike.
    if (v.book())
        seed = FreeValue::hash(*v.book(), seed ^ 0x2bu);
    return seed;
}

} // namespace pagora::records
