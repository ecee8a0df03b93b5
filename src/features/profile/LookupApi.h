#pragma once

#include "features/profile/LookupApiType.h"
#include "net/APIRequestRepresentable.h"

namespace pagora::profile {

// The lookup lists ("api/cities", "api/degrees", "api/study-fields", "api/universities"), each
// filtered by the typed text sent as the query "title".
class LookupApi : public net::APIRequestRepresentable
{
public:
    LookupApi(LookupApiType type, const QString &text);

    QString url() const override { return QStringLiteral("api"); }
    QString path() const override;
    net::HTTPMethod method() const override { return net::HTTPMethod::get; }
    std::optional<net::Headers> headers() const override { return macIdJsonHeaders(); }

private:
    LookupApiType m_type;
};

} // namespace pagora::profile
