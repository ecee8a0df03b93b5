#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QString>

#include <mutex>

namespace pagora::store {

class Catalogue;

// The store service sends some records in more than one form: a contents entry's page as a
// number or as a text, a word box with its x values in either order, an e-book document whose
// pages carry their words or leave them to the page request. The catalogue files hold one form;
// this class makes the second book of the catalogue (the "forms book") answer with the others,
// so that the demo and the tests meet every form a client has to read:
//
// - its contents entries give the page as a text;
// - in its e-book document the pages with an odd index have no "elements_v2" (the words come
//   with the page request) and an empty "paragraphs" list;
// - the last word of every element has its x values the other way round;
// - on its last page the first word's box starts at the top edge (0) and the last word's box
//   ends at the bottom edge (1).
//
// Every other book is sent as its files stand. Answers are computed once per file and kept.
class DemoForms
{
public:
    explicit DemoForms(const Catalogue &catalogue);

    // The token of the book that carries the second forms; empty for a catalogue of one book.
    static QString formsBook(const Catalogue &catalogue);
    // The contents as the forms book sends them (pages as texts); other books unchanged.
    static QJsonArray contents(const QString &token, const QJsonArray &toc, const Catalogue &catalogue);

    enum class Document { Ebook, Page, Preview };
    // The answer for a JSON file of the catalogue: image locations as paths under the service
    // ("{{BASE}}/books/..." becomes "/books/..."), and the forms above for the forms book.
    // False when the file cannot be read.
    bool answer(const QString &token, Document kind, const QString &file, QByteArray *out);

private:
    QByteArray reshaped(Document kind, const QByteArray &json) const;

    QString m_formsBook;
    int m_formsBookPages = 0;
    std::mutex m_mutex;
    QHash<QString, QByteArray> m_answers;
};

} // namespace pagora::store
