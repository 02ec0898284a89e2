// Stands in for main.exe in the batch file tests, and writes nothing. With
// STAND_IN_STATUS set, it ends with that status: a tally's status without the
// outputs that go with it. Without it, it crashes on a write to address 0 and
// ends as Windows ends a program with no handler of its own, with the code of
// the access violation (0xC0000005); the filter only keeps Wine's debugger,
// which would write to the console, from starting.
#include <windows.h>

#include <cstdlib>

namespace {

LONG WINAPI end_with_the_code(EXCEPTION_POINTERS* exception) {
    TerminateProcess(GetCurrentProcess(), exception->ExceptionRecord->ExceptionCode);
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

int main() {
    if (const char* status = std::getenv("STAND_IN_STATUS")) return std::atoi(status);
    SetUnhandledExceptionFilter(end_with_the_code);
    // The write to address 0 is the crash this program stands in for.
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;  // cppcheck-suppress nullPointer
    return 0;
}
