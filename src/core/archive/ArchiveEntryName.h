#pragma once

#include <QStringView>

#include <optional>

namespace pagora::core {

// The page an entry of a book's archive holds. Its name is the page number, optionally followed
// by "-" and anything: "12-x" is page 12, "7" is page 7. Only a plain whole number from 0 to
// pagesCount − 1 counts; names with a folder part ("a/3", "../3", "/etc/3"), a sign, spaces,
// letters or a number out of range hold no page. No file name is ever made from the entry's
// name: callers build their own from the number.
std::optional<int> pageOfArchiveEntry(QStringView name, int pagesCount);

} // namespace pagora::core
