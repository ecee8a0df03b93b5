/*
 * Backs the contact screen: it owns the message form and turns a displayed phone number into a
 * "tel:" link for the system to open. If opening fails, a dialog shows the number instead.
 */
#include "features/info/ContactUsController.h"

#include "shell/Browser.h"
#include "shell/Tools.h"
#include "shell/Translate.h"

#include <QUrl>

namespace pagora::info {

ContactUsController::ContactUsController(QObject *parent)
    : Controller(parent)
    , m_form(new EmailForm(this))
{
}

QUrl ContactUsController::telLink(const QString &number)
{
    QString digits;
    for (const QChar c : number) {
        // Digits of any script become ASCII, and a plus survives only ahead of the first digit:
        // "+۹۸ (21) 5" gives "tel:+98215".
        if (c.isDigit())
            digits += QString::number(c.digitValue());
        else if (c == u'+' && digits.isEmpty())
            digits += c;
    }
    return digits.isEmpty() ? QUrl() : QUrl(QStringLiteral("tel:") + digits);
}

QString ContactUsController::notCalledText(const QString &number)
{
    return QStringLiteral("برنامه‌ای برای تماس پیدا نشد؛ شماره: ") + number;
}

bool ContactUsController::call(const QString &number)
{
    const QUrl link = telLink(number);
    // False means the text held nothing to dial; true means only that opening was requested, since
    // its result arrives later in the callback.
    if (!link.isValid() || link.isEmpty())
        return false;
    // The desktop's opener answers for itself: with no program for calls the user gets the number.
    shell::Browser::instance()->openChecked(link, this, [number](bool opened) {
        if (!opened)
            shell::Tools::showDialog(QStringList{notCalledText(shell::Translate::instance()->replaceFarsiNumber(number))});
    });
    return true;
}

} // namespace pagora::info
