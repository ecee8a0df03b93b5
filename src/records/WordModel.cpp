/*
 * Decodes, writes, copies and compares OCR words, which stay changeable after loading. The field
 * list is spelled out separately in fromJson, toJson and sameFields, so a new field must be added
 * to each of them.
 */
#include "records/WordModel.h"

#include "records/JsonFields.h"
#include "records/JsonOut.h"

namespace pagora::records {

WordModelPtr WordModel::fromJson(const QJsonObject &json, QString *error)
{
    JsonFields f(json, error);
    // Created before the checks and filled in place; on failure this pointer is the only owner, so
    // the half-filled word is freed on return.
    auto w = std::make_shared<WordModel>();
    w->id = f.integer("id");
    w->line = f.integer("line");
    w->str = f.text("str");
    // The empty list only stands in until the ok() check below, which rejects a word without a
    // boundary.
    w->boundary = f.numbers("boundary", JsonFields::Required).value_or(QList<double>());
    w->dir = f.text("dir");
    w->parNumber = f.integer("parNumber");
    w->wordNumber = f.integer("wordNumber");
    w->whiteSpace = f.boolean("whiteSpace");
    w->selected = f.boolean("selected");
    w->wordInLine = f.integer("wordInLine");
    w->col = f.integer("col");
    w->bottom = f.number("bottom");
    w->width = f.number("width");
    w->height = f.number("height");
    w->top = f.number("top");
    w->left = f.number("left");
    w->highlighted = f.boolean("highlighted");
    if (!f.ok())
        return nullptr;
    return w;
}

// Writes the current values, including whatever was changed in the word since it was loaded.
QJsonObject WordModel::toJson() const
{
    QJsonObject o;
    JsonOut::put(o, "id", id);
    JsonOut::put(o, "line", line);
    JsonOut::put(o, "str", str);
    // Inserted without a condition, since the boundary is a plain list and not an optional.
    o.insert(QLatin1String("boundary"), JsonOut::numbers(boundary));
    JsonOut::put(o, "dir", dir);
    JsonOut::put(o, "parNumber", parNumber);
    JsonOut::put(o, "wordNumber", wordNumber);
    JsonOut::put(o, "whiteSpace", whiteSpace);
    JsonOut::put(o, "selected", selected);
    JsonOut::put(o, "wordInLine", wordInLine);
    JsonOut::put(o, "col", col);
    JsonOut::put(o, "bottom", bottom);
    JsonOut::put(o, "width", width);
    JsonOut::put(o, "height", height);
    JsonOut::put(o, "top", top);
    JsonOut::put(o, "left", left);
    JsonOut::put(o, "highlighted", highlighted);
    return o;
}

WordModelPtr WordModel::clone() const
{
    // The copy constructor takes over every field, so a new one needs no change here. The result
    // has its own address and so is not equal to this word as a pointer.
    return std::make_shared<WordModel>(*this);
}

bool WordModel::sameFields(const WordModel &o) const
{
    // Two empty fields count as equal, but empty and false do not. Doubles are compared exactly,
    // so the slightest rounding difference makes the words differ.
    return id == o.id && line == o.line && str == o.str && boundary == o.boundary && dir == o.dir
        && parNumber == o.parNumber && wordNumber == o.wordNumber && whiteSpace == o.whiteSpace
        && selected == o.selected && wordInLine == o.wordInLine && col == o.col && bottom == o.bottom
        && width == o.width && height == o.height && top == o.top && left == o.left
        && highlighted == o.highlighted;
}

} // namespace pagora::records
