#pragma once

#include "generator/SubjectText.h"

// The prose of each subject lives in its own file under texts/.
namespace pagora::storegen::texts {

SubjectText calculus();
SubjectText physics();
SubjectText algorithms();
SubjectText economics();
SubjectText psychology();
SubjectText literature();
SubjectText statistics();
SubjectText chemistry();
SubjectText biology();
SubjectText sociology();
SubjectText history();
SubjectText logic();

} // namespace pagora::storegen::texts
