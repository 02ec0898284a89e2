// What the POSIX files of the platform layer share among themselves.
#pragma once

#include "platform/platform.h"

namespace platform {

// The descriptor of an open file.
inline int fd_of(File file) { return static_cast<int>(file.handle); }

// Takes the umask for the new files of the outputs, and sets up the handler
// that removes the run's own files when a signal ends the run.
void catch_interruptions();

}  // namespace platform
