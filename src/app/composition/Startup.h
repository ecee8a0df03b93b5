#pragma once

namespace pagora::app {

// Runs the whole client: start-up sequence, window, event loop. Returns the exit code.
int runApplication(int argc, char *argv[]);

} // namespace pagora::app
