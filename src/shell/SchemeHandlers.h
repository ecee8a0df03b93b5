#pragma once

#include <QFuture>
#include <QString>

namespace pagora::shell {

// Whether the desktop has a program for links of a scheme ("whatsapp", "tg", …). Handing such a
// link to the system is no test: on Linux it is taken even when nothing is installed for it, so
// the web fallback would never be tried. Tests put a double in its place.
class SchemeHandlers
{
public:
    // The desktop's own query may hang; past this the scheme counts as having no program.
    static constexpr int kQueryBoundMs = 3000;

    virtual ~SchemeHandlers() = default;

    // Finishes on the GUI thread's side of the caller's continuation. Web and mail links always
    // have one (the browser or the mail program answers for itself).
    virtual QFuture<bool> hasHandler(const QString &scheme);

    // The one in use: the desktop's unless a test installed another (not owned).
    static SchemeHandlers *instance();
    // nullptr restores the desktop's.
    static void setInstance(SchemeHandlers *handlers);

    // A scheme name as the URL standard allows it (letters, digits, "+", "-", "."); anything else
    // is never handed to the desktop's query.
    static bool isPlainScheme(const QString &scheme);
};

} // namespace pagora::shell
