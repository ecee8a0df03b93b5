/*
 * Reads, writes and hashes the pagination keys for both kinds of search page. The keys have no
 * object of their own: fromJson picks them out of the page's object, and writeJson adds them to
 * one that the page supplies.
 */
#include "records/SearchPagination.h"

#include "records/JsonFields.h"
#include "records/JsonOut.h"
#include "records/RecordHash.h"

namespace pagora::records {

std::optional<SearchPagination> SearchPagination::fromJson(const QJsonObject &json, QString *error)
{
    JsonFields f(json, error);
    SearchPagination p;
    p.current_page = f.integer("current_page");
    p.from = f.integer("from");
    // isLastPage compares this with current_page: 4 and 4 give true, 4 and 3 give false, and two
    // empty values give false.
    p.last_page = f.integer("last_page");
    p.next_page_url = f.text("next_page_url");
    p.path = f.text("path");
    p.per_page = f.integer("per_page");
    p.prev_page_url = f.text("prev_page_url");
    p.to = f.integer("to");
    p.total = f.integer("total");
    p.query = f.text("query");
    p.type = f.text("type");
    // Checked once after all the reads, so a wrong type in any key rejects the whole pagination.
    if (!f.ok())
        return std::nullopt;
    return p;
}

// Adds to the caller's object instead of returning a new one, so the page can put `data` beside
// these keys.
void SearchPagination::writeJson(QJsonObject &o) const
{
    JsonOut::put(o, "current_page", current_page);
    JsonOut::put(o, "from", from);
    JsonOut::put(o, "last_page", last_page);
    JsonOut::put(o, "next_page_url", next_page_url);
    JsonOut::put(o, "path", path);
    JsonOut::put(o, "per_page", per_page);
    JsonOut::put(o, "prev_page_url", prev_page_url);
    JsonOut::put(o, "to", to);
    JsonOut::put(o, "total", total);
    JsonOut::put(o, "query", query);
    JsonOut::put(o, "type", type);
}

size_t qHash(const SearchPagination &v, size_t seed)
{
    // An empty field leaves the seed as it is, so a pagination with just `from` = 5 hashes like
    // one with just `to` = 5; operator== tells them apart.
    seed = RecordHash::of(v.current_page, seed);
    seed = RecordHash::of(v.from, seed);
    seed = RecordHash::of(v.last_page, seed);
    seed = RecordHash::of(v.next_page_url, seed);
    seed = RecordHash::of(v.path, seed);
    seed = RecordHash::of(v.per_page, seed);
    seed = RecordHash::of(v.prev_page_url, seed);
    seed = RecordHash::of(v.to, seed);
    seed = RecordHash::of(v.total, seed);
    seed = RecordHash::of(v.query, seed);
    return RecordHash::of(v.type, seed);
}

} // namespace pagora::records
