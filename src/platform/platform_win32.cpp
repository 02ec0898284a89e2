#include "platform/platform.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <new>

// The C runtime must hand the arguments over as the command line spells them:
// a batch file's *.txt is a name, never a list of files.
extern "C" {
int _dowildcard = 0;

// The C runtime's own splitter of the UTF-16 command line (msvcrt.dll), by
// the same rules as the one that filled main()'s argument vector. Its last
// argument is the runtime's start-up settings, which hold just the mode of
// malloc's new handler.
int __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** env, int expand_wildcards, int* new_mode);
}

namespace platform {
namespace {

HANDLE handle_of(File file) { return reinterpret_cast<HANDLE>(file.handle); }

File file_of(HANDLE handle) { return File{reinterpret_cast<std::intptr_t>(handle)}; }

constexpr DWORD kShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;

// The most one ReadFile or WriteFile call is asked to move.
constexpr std::size_t kMaxTransfer = 1u << 30;

struct WideArguments {
    int count = 0;
    wchar_t** values = nullptr;
};

// The arguments as the UTF-16 command line holds them, wildcards left as
// they are there too.
WideArguments wide_arguments() {
    WideArguments args;
    wchar_t** environment = nullptr;
    int new_mode = 0;
    if (__wgetmainargs(&args.count, &args.values, &environment, 0, &new_mode) < 0) return {};
    return args;
}

// The longest path the system takes, in UTF-16 units with the final zero.
constexpr DWORD kLongestPath = 32768;

// Room before a full path for the \\?\UNC\ prefix that may replace its start.
constexpr DWORD kPrefixRoom = 8;

struct SystemPath {
    wchar_t text[kLongestPath];
};

// \\?\ and \\.\ names go to the system as they stand.
bool is_device_or_verbatim(const wchar_t* path) {
    return path[0] == L'\\' && path[1] == L'\\' && (path[2] == L'?' || path[2] == L'.') && path[3] == L'\\';
}

// The path CreateFileW is given for `name`. A name known only as bytes is
// read in the ANSI code page, as the byte-named calls read it. A name whose
// full path is too long for MAX_PATH goes by the \\?\ form of that full path,
// which the system takes up to 32767 units long whatever its long-path
// setting; the system does not tidy that form up (slashes, "." and ".."), so
// it is made from the full path, which is. Other names go exactly as given.
const wchar_t* system_path(const FileName& name, SystemPath& spelt, SystemPath& full) {
    const wchar_t* wide = name.wide;
    if (wide == nullptr) {
        if (MultiByteToWideChar(CP_ACP, 0, name.bytes, -1, spelt.text, kLongestPath) == 0) return nullptr;
        wide = spelt.text;
    }
    if (is_device_or_verbatim(wide)) return wide;
    wchar_t* path = full.text + kPrefixRoom;
    DWORD length = GetFullPathNameW(wide, kLongestPath - kPrefixRoom, path, nullptr);
    if (length < MAX_PATH || length >= kLongestPath - kPrefixRoom || is_device_or_verbatim(path)) return wide;
    // \\?\ goes before a drive's path; \\?\UNC takes the place of the first
    // backslash of \\server\share.
    bool unc = path[0] == L'\\' && path[1] == L'\\';
    const wchar_t* prefix = unc ? L"\\\\?\\UNC" : L"\\\\?\\";
    std::size_t prefix_length = std::wcslen(prefix);
    wchar_t* start = path + (unc ? 1 : 0) - prefix_length;
    std::wmemcpy(start, prefix, prefix_length);
    return start;
}

// Opens `name` with reading and writing by others allowed.
bool open_by_name(const FileName& name, DWORD access, DWORD disposition, File* file) {
    SystemPath spelt;
    SystemPath full;
    const wchar_t* path = system_path(name, spelt, full);
    if (path == nullptr) return false;
    HANDLE h = CreateFileW(path, access, kShareReadWrite, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    *file = file_of(h);
    return true;
}

}  // namespace

FileName argument_name(int argc, char** argv, int index) {
    static const WideArguments wide = wide_arguments();
    // Both vectors are split from one command line by the same rules. Were
    // they ever to differ in length, pairing them would open another
    // argument's file: the narrow names are then used, as they always were.
    bool paired = wide.values != nullptr && wide.count == argc;
    return {argv[index], paired ? wide.values[index] : nullptr};
}

void prepare_standard_streams() {
    // The program reads and writes the standard handles directly, by its own
    // text rules; the runtime's streams are set to binary as well, so that no
    // CR is ever added or taken away by anyone else.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

File standard_input() { return file_of(GetStdHandle(STD_INPUT_HANDLE)); }

File standard_output() { return file_of(GetStdHandle(STD_OUTPUT_HANDLE)); }

File standard_error() { return file_of(GetStdHandle(STD_ERROR_HANDLE)); }

namespace {

bool is_console(HANDLE h) {
    DWORD mode = 0;
    return GetConsoleMode(h, &mode) != 0;
}

// UTF-16 units converted and written at a time.
constexpr int kWideChunk = 2048;

}  // namespace

bool user_reads_japanese() { return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE; }

StreamTraits stream_traits(File stream) {
    StreamTraits traits;
    traits.console = is_console(handle_of(stream));
    traits.terminal = traits.console;
    return traits;
}

bool write_console(File console, const char* utf8, std::size_t size) {
    wchar_t wide[kWideChunk];
    while (size > 0) {
        // Cut at the start of a character, never inside one.
        std::size_t n = size < kWideChunk ? size : kWideChunk;
        while (n < size && n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
        if (n == 0) n = size < kWideChunk ? size : kWideChunk;
        int units = MultiByteToWideChar(CP_UTF8, 0, utf8, static_cast<int>(n), wide, kWideChunk);
        for (int done = 0; done < units;) {
            DWORD written = 0;
            if (!WriteConsoleW(handle_of(console), wide + done, static_cast<DWORD>(units - done), &written, nullptr) ||
                written == 0) {
                return false;
            }
            done += static_cast<int>(written);
        }
        utf8 += n;
        size -= n;
    }
    return true;
}

const char* native_as_utf8(const FileName& text, char* buffer, std::size_t size) {
    wchar_t converted[kWideChunk];
    const wchar_t* wide = text.wide;
    if (size == 0) return text.bytes;
    if (wide == nullptr) {
        if (MultiByteToWideChar(CP_ACP, 0, text.bytes, -1, converted, kWideChunk) == 0) return text.bytes;
        wide = converted;
    }
    if (WideCharToMultiByte(CP_UTF8, 0, wide, -1, buffer, static_cast<int>(size), nullptr, nullptr) == 0) {
        return text.bytes;
    }
    return buffer;
}

namespace {

// Ctrl+C and Ctrl+Break while a key is awaited end the program as the
// system's own handler does. Windows' console ends the read as well, but
// Wine's leaves it waiting, and Wine's own handler ends the program with
// status 0, which a batch file would take for the key 0.
BOOL WINAPI end_as_interrupted(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    ExitProcess(STATUS_CONTROL_C_EXIT);
}

}  // namespace

// A console hands over a whole line, CR LF included, once Enter is pressed.
// It is read as UTF-16, whatever the console's code page, up to its line
// feed; the first character counts. A Ctrl+C ends the read with nothing
// read and ERROR_OPERATION_ABORTED, while the control handlers run on
// another thread; with processed input off it comes as the character 0x03.
int read_typed_character(File input) {
    HANDLE h = handle_of(input);
    if (!is_console(h)) return kNotTyped;
    (void)SetConsoleCtrlHandler(end_as_interrupted, TRUE);
    int first = -1;
    bool found = false;
    wchar_t line[256];
    for (;;) {
        DWORD got = 0;
        SetLastError(ERROR_SUCCESS);
        if (!ReadConsoleW(h, line, 256, &got, nullptr) || got == 0) {
            if (GetLastError() == ERROR_OPERATION_ABORTED) first = kInterrupted;
            break;
        }
        for (DWORD i = 0; i < got && !found; ++i) {
            if (line[i] == L'\r') continue;
            found = true;
            unsigned unit = line[i];
            first = unit == 0x1A                       ? -1
                    : unit == 0x03                     ? kInterrupted
                    : unit >= 0xD800 && unit <= 0xDFFF ? 0xFFFD
                                                       : static_cast<int>(unit);
        }
        if (line[got - 1] == L'\n') break;
    }
    (void)SetConsoleCtrlHandler(end_as_interrupted, FALSE);
    return first;
}

int interrupted_status() { return static_cast<int>(STATUS_CONTROL_C_EXIT); }

int last_error() { return static_cast<int>(GetLastError()); }

void describe_error(int code, char* buffer, std::size_t size) {
    if (size == 0) return;
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             static_cast<DWORD>(code), 0, buffer, static_cast<DWORD>(size), nullptr);
    if (n == 0) {
        (void)std::snprintf(buffer, size, "error %d", code);
        return;
    }
    // The system's text ends in a line end, which the message adds itself,
    // and the reason must stay on one line.
    while (n > 0 && (buffer[n - 1] == '\r' || buffer[n - 1] == '\n' || buffer[n - 1] == ' ')) --n;
    buffer[n] = '\0';
    for (DWORD i = 0; i < n; ++i) {
        if (buffer[i] == '\r' || buffer[i] == '\n') buffer[i] = ' ';
    }
}

std::uint64_t monotonic_milliseconds() { return GetTickCount64(); }

std::int64_t regular_file_size(File file) {
    HANDLE h = handle_of(file);
    LARGE_INTEGER size{};
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileSizeEx(h, &size)) return -1;
    return size.QuadPart;
}

bool open_input(const FileName& name, File* file) { return open_by_name(name, GENERIC_READ, OPEN_EXISTING, file); }

bool open_output(const FileName& name, File* file) {
    return open_by_name(name, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, file);
}

bool empty_file(File file) {
    HANDLE h = handle_of(file);
    // NUL, CON and pipes have nothing to empty.
    if (GetFileType(h) != FILE_TYPE_DISK) return true;
    LARGE_INTEGER start{};
    return SetFilePointerEx(h, start, nullptr, FILE_BEGIN) && SetEndOfFile(h);
}

namespace {

// The volume and the file's ID: the 128-bit ID of Windows 8 and later (on
// ReFS the 64-bit file index is not sure to be unique), else that index. An
// ID of 0, which some network file systems give every file, counts as unknown.
void identify_by_id(HANDLE h, FileIdentity& identity) {
    FILE_ID_INFO id{};
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandleEx(h, FileIdInfo, &id, sizeof id)) {
        identity.volume = id.VolumeSerialNumber;
        std::memcpy(&identity.index, id.FileId.Identifier, sizeof identity.index);
        std::memcpy(&identity.index_high, id.FileId.Identifier + sizeof identity.index, sizeof identity.index_high);
    } else if (GetFileInformationByHandle(h, &info)) {
        identity.volume = info.dwVolumeSerialNumber;
        identity.index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    } else {
        return;
    }
    identity.comparable = identity.index != 0 || identity.index_high != 0;
}

// FNV-1a over the final path's UTF-16 units, folded to capitals (the
// invariant locale's, with no Turkish dotless i), as names are compared; 0
// when the system gives no final path. The path by drive letter where there
// is one, else the system's own device path.
std::uint64_t final_path_hash(HANDLE h) {
    constexpr std::uint64_t kFnvPrime = 1099511628211u;
    SystemPath path;
    DWORD length = GetFinalPathNameByHandleW(h, path.text, kLongestPath, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0 || length >= kLongestPath) {
        length = GetFinalPathNameByHandleW(h, path.text, kLongestPath, FILE_NAME_NORMALIZED | VOLUME_NAME_NT);
    }
    if (length == 0 || length >= kLongestPath) return 0;
    std::uint64_t hash = 14695981039346656037u;
    wchar_t folded[256];
    for (DWORD done = 0; done < length;) {
        int n = static_cast<int>(length - done < 256 ? length - done : 256);
        // A surrogate pair is folded whole.
        if (done + n < length && IS_HIGH_SURROGATE(path.text[done + n - 1])) --n;
        int got = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, path.text + done, n, folded, 256, nullptr,
                                nullptr, 0);
        if (got == 0) return 0;
        for (int i = 0; i < got; ++i) {
            unsigned unit = folded[i];
            hash = (hash ^ (unit & 0xFF)) * kFnvPrime;
            hash = (hash ^ (unit >> 8)) * kFnvPrime;
        }
        done += static_cast<DWORD>(n);
    }
    return hash != 0 ? hash : 1;
}

}  // namespace

FileIdentity identify(File file) {
    HANDLE h = handle_of(file);
    FileIdentity identity;
    if (GetFileType(h) != FILE_TYPE_DISK) return identity;
    identify_by_id(h, identity);
    identity.final_path_hash = final_path_hash(h);
    return identity;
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
