// Application links from the system: any text either is a payment return link or is not, and
// only the exact success query reports a payment.
#include "core/links/PaymentReturnLink.h"

#include <QString>
#include <QUrl>

#include <cstdint>
#include <cstdlib>

using pagora::core::PaymentReturnLink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString link = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<bool> outcome = PaymentReturnLink::outcomeOf(link);
    if (!outcome)
        return 0;
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(QLatin1String("pagora"), Qt::CaseInsensitive) != 0
        || PaymentReturnLink::pathOf(url) != QLatin1String("/payment_back"))
        abort();
    if (*outcome != (url.query(QUrl::FullyEncoded) == QLatin1String("result=success")))
        abort();
    return 0;
}
