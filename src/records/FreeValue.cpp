/*
 * Converts free-form values between JSON and QVariant, and compares and hashes them by content.
 * Conversion to JSON, comparison and hashing first sort a value into a kind and then branch on it,
 * calling themselves for the items of lists and maps. Equality and hash form a pair: values that
 * compare equal are meant to hash alike, so a change to one usually needs a matching change to the
 * other.
 */
#include "records/FreeValue.h"

#include "records/WordModel.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace pagora::records {

namespace {

enum class Kind { Null, Bool, Number, Text, Bytes, List, Map, Word, Other };

// Integer and floating types share one kind, which lets 1 and 1.0 meet in equal(). A type added
// here also needs its branch in toJson, equal and hash.
Kind kindOf(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return Kind::Null;
    switch (v.typeId()) {
    case QMetaType::Nullptr:
        return Kind::Null;
    case QMetaType::Bool:
        return Kind::Bool;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return Kind::Number;
    case QMetaType::QString:
        return Kind::Text;
    case QMetaType::QByteArray:
        return Kind::Bytes;
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return Kind::List;
    case QMetaType::QVariantMap:
        return Kind::Map;
    default:
        break;
    }
    // The id of a custom type is assigned at run time, so it cannot be a case label and is
    // compared here instead.
    if (v.metaType() == QMetaType::fromType<WordModelPtr>())
        return Kind::Word;
    return Kind::Other;
}

// Meaningful only for values already classed as Number: everything except Double and Float counts
// as integral, even a text.
bool isIntegral(const QVariant &v)
{
    const int t = v.typeId();
    return t != QMetaType::Double && t != QMetaType::Float;
}

} // namespace

QVariant FreeValue::fromJson(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Undefined:
        return {};
    case QJsonValue::Null:
        // Null is kept as a valid variant, distinct from the invalid one given for an absent
        // value; isNull() is true for both.
        return QVariant::fromValue(nullptr);
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double:
        // Whole numbers stay 64-bit integers because a double would lose digits above 2^53:
        // 9007199254740993 would turn into 9007199254740992.
        if (value.toVariant().typeId() == QMetaType::LongLong)
            return QVariant::fromValue<qint64>(value.toInteger());
        return value.toDouble();
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Array: {
        const QJsonArray a = value.toArray();
        QVariantList out;
        out.reserve(a.size());
        for (const QJsonValue &item : a)
            out.append(fromJson(item));
        return out;
    }
    case QJsonValue::Object: {
        const QJsonObject o = value.toObject();
        QVariantMap out;
        for (auto it = o.begin(); it != o.end(); ++it)
            out.insert(it.key(), fromJson(it.value()));
        return out;
    }
    }
    return {};
}

QJsonValue FreeValue::toJson(const QVariant &value)
{
    switch (kindOf(value)) {
    case Kind::Null:
        return QJsonValue::Null;
    case Kind::Bool:
        return value.toBool();
    case Kind::Number:
        if (isIntegral(value))
            return QJsonValue(value.toLongLong());
        return value.toDouble();
    case Kind::Text:
        return value.toString();
    case Kind::Bytes:
        // JSON has no byte type, so reading this back with fromJson gives a text, not bytes.
        return QString::fromLatin1(value.toByteArray().toBase64());
    case Kind::List: {
        QJsonArray out;
        for (const QVariant &item : value.toList())
            out.append(toJson(item));
        return out;
    }
    case Kind::Map: {
        QJsonObject out;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            out.insert(it.key(), toJson(it.value()));
        return out;
    }
    case Kind::Word: {
        const WordModelPtr word = value.value<WordModelPtr>();
        return word ? QJsonValue(word->toJson()) : QJsonValue(QJsonValue::Null);
    }
    case Kind::Other:
        break;
    }
    return QJsonValue::Null;
}

bool FreeValue::isNull(const QVariant &value)
{
    return kindOf(value) == Kind::Null;
}

bool FreeValue::equal(const QVariant &a, const QVariant &b)
{
    const Kind ka = kindOf(a);
    // Rejecting different kinds first keeps the conversions below from blurring them; otherwise
    // the number 1 would equal the text "1", which toLongLong() also turns into 1.
    if (ka != kindOf(b))
        return false;
    switch (ka) {
    case Kind::Null:
        return true;
    case Kind::Bool:
        return a.toBool() == b.toBool();
    case Kind::Number:
        // Two integers are compared exactly, so 9007199254740993 and 9007199254740992 differ. A
        // mixed pair is compared as doubles, which makes 1 equal 1.0.
        if (isIntegral(a) && isIntegral(b))
            return a.toLongLong() == b.toLongLong();
        return a.toDouble() == b.toDouble();
    case Kind::Text:
        return a.toString() == b.toString();
    case Kind::Bytes:
        return a.toByteArray() == b.toByteArray();
    case Kind::List:
        return equal(a.toList(), b.toList());
    case Kind::Map:
        return equal(a.toMap(), b.toMap());
    case Kind::Word:
        return a.value<WordModelPtr>() == b.value<WordModelPtr>();
    case Kind::Other:
        return a == b;
    }
    return false;
}

bool FreeValue::equal(const QVariantList &a, const QVariantList &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!equal(a.at(i), b.at(i)))
            return false;
    }
    return true;
}

bool FreeValue::equal(const QVariantMap &a, const QVariantMap &b)
{
    if (a.size() != b.size())
        return false;
    // QVariantMap iterates in key order, so equal maps line up entry by entry however they were
    // filled. The size check above keeps ib from running past its end.
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        if (ia.key() != ib.key() || !equal(ia.value(), ib.value()))
            return false;
    }
    return true;
}

size_t FreeValue::hash(const QVariant &value, size_t seed)
{
    using ::qHash;
    const Kind k = kindOf(value);
    // Mixing in the kind separates an empty list from an empty map, which would otherwise both
    // return the seed unchanged.
    seed = qHashMulti(seed, int(k));
    switch (k) {
    case Kind::Null:
        return seed;
    case Kind::Bool:
        return qHash(value.toBool(), seed);
    case Kind::Number: {
        // Equal numbers must hash alike whether they are held as integers or doubles.
        if (isIntegral(value))
            return qHash(value.toLongLong(), seed);
        const double d = value.toDouble();
        // 2.0 takes this path and hashes as the integer 2, while 2.5 is hashed as a double. The
        // finite test and the bound, just below 2^63, are needed because casting a double outside
        // the qint64 range is undefined.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18)
            return qHash(qint64(d), seed);
        return qHash(d, seed);
    }
    case Kind::Text:
        return qHash(value.toString(), seed);
    case Kind::Bytes:
        return qHash(value.toByteArray(), seed);
    case Kind::List:
        return hash(value.toList(), seed);
    case Kind::Map:
        return hash(value.toMap(), seed);
    case Kind::Word:
        // Hashes the pointer, not the word's content, to match the identity comparison in equal().
        return qHash(value.value<WordModelPtr>().get(), seed);
    case Kind::Other:
        return seed;
    }
    return seed;
}

size_t FreeValue::hash(const QVariantList &value, size_t seed)
{
    // Each item's hash becomes the seed for the next, so the position of an item counts as well as
    // its value.
    for (const QVariant &item : value)
        seed = hash(item, seed * 31 + 7);
    return seed;
}

size_t FreeValue::hash(const QVariantMap &value, size_t seed)
{
    using ::qHash;
    // The key is hashed into the seed before its value, tying the two together; key order makes
    // the result independent of insertion order.
    for (auto it = value.begin(); it != value.end(); ++it)
        seed = hash(it.value(), qHash(it.key(), seed * 31 + 11));
    return seed;
}

} // namespace pagora::records
