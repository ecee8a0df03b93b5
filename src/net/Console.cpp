/*
 * Logs at info level, with no quotation marks or escapes added.
 */
#include "net/Console.h"

#include <QDebug>

namespace pagora::net {

void consoleLine(const QString &text)
{
    qInfo().noquote() << text;
}

} // namespace pagora::net
