#pragma once

#include "features/profile/LookupApiType.h"
#include "features/profile/NameAndValue.h"
#include "net/Result.h"

#include <QFuture>
#include <QList>

namespace pagora::profile {

// The lookup lists of the profile editor (cities, degrees, fields of study, universities), each
// entry turned into a NameAndValue (title, token).
class LookupRepositoryImp
{
public:
    virtual ~LookupRepositoryImp() = default;

    // The entries whose title holds `text`. An answer that is not a list fails; entries without a
    // text title and token are skipped.
    virtual QFuture<net::Result<QList<NameAndValue>>> lookup(LookupApiType type, const QString &text);

    QFuture<net::Result<QList<NameAndValue>>> getCities(const QString &text) { return lookup(LookupApiType::getCities, text); }
    QFuture<net::Result<QList<NameAndValue>>> getDegrees(const QString &text) { return lookup(LookupApiType::getDegrees, text); }
    QFuture<net::Result<QList<NameAndValue>>> study_fields(const QString &text) { return lookup(LookupApiType::study_fields, text); }
    QFuture<net::Result<QList<NameAndValue>>> getUniversity(const QString &text) { return lookup(LookupApiType::getUniversity, text); }

    // The list of an answer body; none when it is not a list.
    static std::optional<QList<NameAndValue>> fromJson(const QJsonValue &json);
};

} // namespace pagora::profile
