#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <mutex>

namespace pagora::store {

class Catalogue;

// The words of every page of a book (from its page documents) and the plain text per page,
// read once per book and kept for the in-book search.
class BookSearchIndex
{
public:
    explicit BookSearchIndex(const Catalogue &catalogue) : m_catalogue(catalogue) {}

    struct Hit
    {
        int page = 0;
        QJsonObject word;  // the hit word as the page document gives it
        QString preview;   // text around the hit with the hit marked <em>...</em>
    };
    // The hits from..from+count (in page order) and the number of all hits in *total.
    QList<Hit> search(const QString &token, const QString &query, int from, int count, int *total);

    // Lower case, one form of yeh and kaf, no short vowels, ZWNJ as a space. positions (when
    // given) receives, for each folded character, its index in the original text.
    static QString fold(const QString &text, QList<int> *positions = nullptr);

private:
    struct PageWords
    {
        QList<QJsonObject> words;
        QStringList folded;
        QString text;
    };
    struct Book
    {
        QList<PageWords> pages;
    };
    std::shared_ptr<const Book> load(const QString &token);
    static QString preview(const PageWords &page, int wordIndex, int wordCount, const QString &query, int occurrence);

    const Catalogue &m_catalogue;
    std::mutex m_mutex;
    QHash<QString, std::shared_ptr<const Book>> m_books;
};

} // namespace pagora::store
