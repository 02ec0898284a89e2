#include "platform/platform.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <new>

// The C runtime must hand the arguments over as the command line spells them:
// a batch file's *.txt is a name, never a list of files.
extern "C" {
int _dowildcard = 0;
}

namespace platform {
namespace {

HANDLE handle_of(File file) { return reinterpret_cast<HANDLE>(file.handle); }

File file_of(HANDLE handle) { return File{reinterpret_cast<std::intptr_t>(handle)}; }

constexpr DWORD kShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;

// The most one ReadFile or WriteFile call is asked to move.
constexpr std::size_t kMaxTransfer = 1u << 30;

}  // namespace

void prepare_standard_streams() {
    // The program reads and writes the standard handles directly, by its own
    // text rules; the runtime's streams are set to binary as well, so that no
    // CR is ever added or taken away by anyone else.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

File standard_input() { return file_of(GetStdHandle(STD_INPUT_HANDLE)); }

File standard_output() { return file_of(GetStdHandle(STD_OUTPUT_HANDLE)); }

bool open_input(const char* name, File* file) {
    HANDLE h = CreateFileA(name, GENERIC_READ, kShareReadWrite, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    *file = file_of(h);
    return true;
}

bool open_output(const char* name, File* file) {
    HANDLE h = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, kShareReadWrite, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    *file = file_of(h);
    return true;
}

bool empty_file(File file) {
    HANDLE h = handle_of(file);
    // NUL, CON and pipes have nothing to empty.
    if (GetFileType(h) != FILE_TYPE_DISK) return true;
    LARGE_INTEGER start{};
    return SetFilePointerEx(h, start, nullptr, FILE_BEGIN) && SetEndOfFile(h);
}

FileIdentity identify(File file) {
    HANDLE h = handle_of(file);
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info)) return {};
    return {true, info.dwVolumeSerialNumber,
            (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

std::ptrdiff_t read_some(File file, void* buffer, std::size_t size) {
    DWORD wanted = static_cast<DWORD>(size < kMaxTransfer ? size : kMaxTransfer);
    DWORD got = 0;
    if (ReadFile(handle_of(file), buffer, wanted, &got, nullptr)) return static_cast<std::ptrdiff_t>(got);
    // A pipe whose writer has gone is at its end, not broken.
    DWORD error = GetLastError();
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
    return -1;
}

bool write_all(File file, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        DWORD chunk = static_cast<DWORD>(size < kMaxTransfer ? size : kMaxTransfer);
        DWORD written = 0;
        if (!WriteFile(handle_of(file), p, chunk, &written, nullptr) || written == 0) return false;
        p += written;
        size -= written;
    }
    return true;
}

bool close_file(File file) { return CloseHandle(handle_of(file)) != 0; }

std::ptrdiff_t read_at(File file, void* buffer, std::size_t size, std::uint64_t offset) {
    DWORD wanted = static_cast<DWORD>(size < kMaxTransfer ? size : kMaxTransfer);
    DWORD got = 0;
    // On a handle opened without FILE_FLAG_OVERLAPPED, the offset in the
    // OVERLAPPED structure makes a plain positioned read that waits for its end.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    if (ReadFile(handle_of(file), buffer, wanted, &got, &at)) return static_cast<std::ptrdiff_t>(got);
    return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
}

bool regular_file_size(File file, std::uint64_t* size) {
    HANDLE h = handle_of(file);
    LARGE_INTEGER bytes{};
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileSizeEx(h, &bytes)) return false;
    *size = static_cast<std::uint64_t>(bytes.QuadPart);
    return true;
}

int available_cores() {
    DWORD count = GetActiveProcessorCount(ALL_PROCESSOR_GROUPS);
    return count > 0 ? static_cast<int>(count) : 1;
}

namespace {

// The toolchain's C++ runtime has no std::thread here.
DWORD WINAPI run_thread(LPVOID thread) {
    const Thread& started = *static_cast<const Thread*>(thread);
    started.body(started.argument);
    return 0;
}

// Room for a worker's reading buffers, which live on its stack.
constexpr SIZE_T kThreadStack = SIZE_T{1} << 20;

struct MonitorState {
    SRWLOCK lock = SRWLOCK_INIT;
    CONDITION_VARIABLE woken = CONDITION_VARIABLE_INIT;
};

MonitorState& state_of(Monitor monitor) { return *static_cast<MonitorState*>(monitor.handle); }

}  // namespace

bool start_thread(Thread* thread, void (*body)(void*), void* argument) {
    thread->body = body;
    thread->argument = argument;
    thread->handle =
        CreateThread(nullptr, kThreadStack, run_thread, thread, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    return thread->handle != nullptr;
}

void join_thread(Thread thread) {
    HANDLE h = thread.handle;
    WaitForSingleObject(h, INFINITE);
    CloseHandle(h);
}

bool open_monitor(Monitor* monitor) {
    auto* state = new (std::nothrow) MonitorState;
    if (state == nullptr) return false;
    monitor->handle = state;
    return true;
}

void close_monitor(Monitor monitor) { delete &state_of(monitor); }

void enter(Monitor monitor) { AcquireSRWLockExclusive(&state_of(monitor).lock); }

void leave(Monitor monitor) { ReleaseSRWLockExclusive(&state_of(monitor).lock); }

void wait(Monitor monitor) {
    MonitorState& state = state_of(monitor);
    SleepConditionVariableSRW(&state.woken, &state.lock, INFINITE, 0);
}

void wake_all(Monitor monitor) { WakeAllConditionVariable(&state_of(monitor).woken); }

}  // namespace platform
