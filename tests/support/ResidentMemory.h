#pragma once

#include <QtGlobal>

namespace pagora::test {

// The resident memory of a process in kB (this one when pid is 0), or -1 where the system does
// not say. For bounds on growth ("the service did not take the whole upload in"), never timings.
qint64 residentKb(qint64 pid = 0);

} // namespace pagora::test
