/*
 * Turns a displayed phone number into a "tel:" link and hands it to the browser.
 */
#include "features/info/ContactUsController.h"

#include "shell/Browser.h"

#include <QUrl>

namespace pagora::info {

ContactUsController::ContactUsController(QObject *parent)
    : Controller(parent)
    , m_form(new EmailForm(this))
{
}

// "+98 (21) 12" gives "tel:+982112". Persian digits become ASCII, a plus counts only before the
// first digit, and text with neither gives an empty link.
QUrl ContactUsController::telLink(const QString &number)
{
    QString digits;
    for (const QChar c : number) {
        if (c.isDigit())
            digits += QString::number(c.digitValue());
        else if (c == u'+' && digits.isEmpty())
            digits += c;
    }
    return digits.isEmpty() ? QUrl() : QUrl(QStringLiteral("tel:") + digits);
}

bool ContactUsController::call(const QString &number)
{
    const QUrl link = telLink(number);
    return link.isValid() && !link.isEmpty() && shell::Browser::instance()->open(link);
}

} // namespace pagora::info
