/*
 * Turns a list type and the typed text into one lookup request. The text is set as the query on
 * construction, even when empty, and path() picks the list's endpoint from the stored type.
 */
#include "features/profile/LookupApi.h"

namespace pagora::profile {

LookupApi::LookupApi(LookupApiType type, const QString &text)
    : m_type(type)
{
    setQuery({{QStringLiteral("title"), text}});
}

QString LookupApi::path() const
{
    switch (m_type) {
    case LookupApiType::getCities: return QStringLiteral("/cities");
    case LookupApiType::getDegrees: return QStringLiteral("/degrees");
    case LookupApiType::study_fields: return QStringLiteral("/study-fields");
    case LookupApiType::getUniversity: return QStringLiteral("/universities");
    }
    return {};
}

} // namespace pagora::profile
