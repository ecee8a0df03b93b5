#pragma once

#include <QObject>

namespace pagora::net {

// Load state of a screen's data. The lower-case names are the ones the controllers use; QML only
// accepts enum values that start with a capital, hence the aliases.
class StateStatus
{
    Q_GADGET
public:
    enum Status {
        initial,
        loading,
        success,
        failure,
        Initial = initial,
        Loading = loading,
        Success = success,
        Failure = failure,
    };
    Q_ENUM(Status)
};

} // namespace pagora::net
