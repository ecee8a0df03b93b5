#pragma once

#include <QVariantMap>

class QObject;

namespace pagora::bookspage {

// The book page route: every lookup makes a new page controller, which the route then opens with
// its own arguments.
class BooksPageBinding
{
public:
    static void dependencies();
    static QObject *controller(const QVariantMap &arguments);
};

} // namespace pagora::bookspage
