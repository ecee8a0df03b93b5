#pragma once

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>
#include <optional>

namespace pagora::records {

class WordModel;
using WordModelPtr = std::shared_ptr<WordModel>;

// One OCR word of a page. Mutable: the page layout writes its numbering, pixel geometry and
// selection flags into it after loading, so words are shared through WordModelPtr and two words
// are "equal" only when they are the same object (compare the pointers).
//
// `boundary` is x0, y0, x1, y1 in fractions of the page size from the top-left corner; the two x
// values may come in either order. Every scalar may be empty (absent or null in the JSON).
class WordModel
{
public:
    std::optional<qint64> id;
    std::optional<qint64> line;
    std::optional<QString> str;
    QList<double> boundary;
    std::optional<QString> dir;
    std::optional<qint64> parNumber;
    std::optional<qint64> wordNumber;
    std::optional<bool> whiteSpace;
    std::optional<bool> selected;
    std::optional<qint64> wordInLine;
    std::optional<qint64> col;
    std::optional<double> bottom;
    std::optional<double> width;
    std::optional<double> height;
    std::optional<double> top;
    std::optional<double> left;
    std::optional<bool> highlighted;

    // Strict decoding; nullptr (and *error set) on a wrong type or a missing `boundary`.
    static WordModelPtr fromJson(const QJsonObject &json, QString *error = nullptr);
    QJsonObject toJson() const;

    // A new, separate word with the same field values.
    WordModelPtr clone() const;
    // Field-by-field comparison, for tests and change checks (operator== is identity on the pointer).
    bool sameFields(const WordModel &other) const;
};

inline size_t qHash(const WordModelPtr &word, size_t seed = 0)
{
    return ::qHash(static_cast<const void *>(word.get()), seed);
}

} // namespace pagora::records

Q_DECLARE_METATYPE(pagora::records::WordModelPtr)
