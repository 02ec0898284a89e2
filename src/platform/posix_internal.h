// What the POSIX files of the platform layer share among themselves.
#pragma once

namespace platform {

// Takes the umask for the new files of the outputs, and sets up the handler
// that removes the run's own files when a signal ends the run.
void catch_interruptions();

}  // namespace platform
