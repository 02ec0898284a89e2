#include "platform/platform.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <aclapi.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <iterator>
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

namespace {

// What an output needs for the run and for an interruption: the paths of its
// file and of the new file beside it, and the new file while it is open.
struct OutputPaths {
    SystemPath target;  // the full path of the file the name reaches, links followed
    SystemPath fresh;   // the new file beside it
    HANDLE fresh_handle = INVALID_HANDLE_VALUE;
    volatile LONG fresh_is_ours = 0;  // the new file is this run's, to be removed
};

OutputPaths output_paths[kOutputs];

// What the new file beside an output is called: the output's name and this.
constexpr wchar_t kFreshSuffix[] = L".incomplete";

// Held while the outputs are put in place; an interruption waits for it.
SRWLOCK placing = SRWLOCK_INIT;

// Marks a new file to go when its handle closes, which the end of the
// process does.
bool remove_when_closed(HANDLE h) {
    FILE_DISPOSITION_INFO gone{};
    gone.DeleteFile = TRUE;
    return SetFileInformationByHandle(h, FileDispositionInfo, &gone, sizeof gone) != 0;
}

// Ctrl+C, Ctrl+Break, a closed console window, a logoff or a shutdown: the
// new files go, and the process ends as interrupted, whatever it was doing
// (a tally, or the menu's wait for a key). It ends here rather than by the
// system's own handling, which under Wine ends with 0. Runs on a thread of
// its own; the lock is never given back, so nothing is put in place after it.
BOOL WINAPI on_interruption(DWORD /*event*/) {
    AcquireSRWLockExclusive(&placing);
    for (OutputPaths& paths : output_paths) {
        if (paths.fresh_is_ours != 0) (void)remove_when_closed(paths.fresh_handle);
    }
    ExitProcess(STATUS_CONTROL_C_EXIT);
}

}  // namespace

void prepare_standard_streams() {
    // The program reads and writes the standard handles directly, by its own
    // text rules; the runtime's streams are set to binary as well, so that no
    // CR is ever added or taken away by anyone else.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    (void)SetConsoleCtrlHandler(on_interruption, TRUE);
}

bool open_standard_input(File* file) {
    HANDLE h = GetStdHandle(STD_INPUT_HANDLE);
    if (h == nullptr || h == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    *file = file_of(h);
    return true;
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
    traits.utf8_locale = GetACP() == CP_UTF8;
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

// A console hands over a whole line, CR LF included, once Enter is pressed.
// It is read as UTF-16, whatever the console's code page, up to its line
// feed; the first character counts. A Ctrl+C ends the read with nothing
// read and ERROR_OPERATION_ABORTED, while the control handlers run on
// another thread; with processed input off it comes as the character 0x03.
int read_typed_character(File input) {
    HANDLE h = handle_of(input);
    if (!is_console(h)) return kNotTyped;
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

namespace {

// The same file as a standard handle: a handle's file is compared by its
// identity, as any two files are.
bool is_standard_stream_file(const FileIdentity& identity, HANDLE* stream) {
    for (DWORD which : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
        HANDLE h = GetStdHandle(which);
        if (h == nullptr || h == INVALID_HANDLE_VALUE) continue;
        if (same_file(identify(file_of(h)), identity)) {
            *stream = h;
            return true;
        }
    }
    return false;
}

bool copy_wide(wchar_t* to, std::size_t size, const wchar_t* from) {
    std::size_t length = std::wcslen(from);
    if (length >= size) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    std::wmemcpy(to, from, length + 1);
    return true;
}

// A lock on one byte far past any end of file: it keeps no one from the
// file's data, only a second run from taking the lock.
OutputStart lock_for_run(HANDLE h) {
    OVERLAPPED far_away{};
    far_away.Offset = 0xFFFFFFFF;
    far_away.OffsetHigh = 0x7FFFFFFF;
    if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &far_away)) {
        return OutputStart::started;
    }
    return GetLastError() == ERROR_LOCK_VIOLATION ? OutputStart::busy : OutputStart::failed;
}

// Opens the new file beside a replaced output for this run alone: a second
// run that opens it meanwhile is refused by the system (busy). One left by a
// run that was killed outright is taken over.
OutputStart open_fresh(OutputPaths& paths) {
    HANDLE h = CreateFileW(paths.fresh.text, GENERIC_READ | GENERIC_WRITE | DELETE | WRITE_DAC, FILE_SHARE_READ,
                           nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ? OutputStart::busy
                                                                                 : OutputStart::failed;
    }
    FILE_ATTRIBUTE_TAG_INFO kind{};
    bool plain_file = GetFileType(h) == FILE_TYPE_DISK &&
                      GetFileInformationByHandleEx(h, FileAttributeTagInfo, &kind, sizeof kind) &&
                      (kind.FileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
    LARGE_INTEGER start{};
    if (!plain_file || !SetFilePointerEx(h, start, nullptr, FILE_BEGIN) || !SetEndOfFile(h)) {
        // Not a file this program leaves behind: never written over.
        CloseHandle(h);
        SetLastError(plain_file ? GetLastError() : ERROR_FILE_EXISTS);
        return OutputStart::failed;
    }
    paths.fresh_handle = h;
    paths.fresh_is_ours = 1;
    return OutputStart::started;
}

// The new file takes over what the replaced one had: its attributes (hidden,
// say) and its access rules, as far as this process may set them; the rules
// it inherits from its folder stay inherited.
void keep_attributes(HANDLE fresh, const wchar_t* target) {
    HANDLE old =
        CreateFileW(target, READ_CONTROL | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (old == INVALID_HANDLE_VALUE) return;
    FILE_BASIC_INFO basic{};
    if (GetFileInformationByHandleEx(old, FileBasicInfo, &basic, sizeof basic)) {
        constexpr DWORD kKept =
            FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
        FILE_BASIC_INFO kept{};  // times of 0 are left as they are
        kept.FileAttributes = basic.FileAttributes & kKept;
        if (kept.FileAttributes == 0) kept.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        (void)SetFileInformationByHandle(fresh, FileBasicInfo, &kept, sizeof kept);
    }
    PACL rules = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(old, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &rules, nullptr,
                        &descriptor) == ERROR_SUCCESS) {
        SECURITY_DESCRIPTOR_CONTROL control = 0;
        DWORD revision = 0;
        bool own_rules_only =
            GetSecurityDescriptorControl(descriptor, &control, &revision) && (control & SE_DACL_PROTECTED) != 0;
        SECURITY_INFORMATION what =
            DACL_SECURITY_INFORMATION |
            (own_rules_only ? PROTECTED_DACL_SECURITY_INFORMATION : UNPROTECTED_DACL_SECURITY_INFORMATION);
        (void)SetSecurityInfo(fresh, SE_FILE_OBJECT, what, nullptr, nullptr, rules, nullptr);
        LocalFree(descriptor);
    }
    CloseHandle(old);
}

// Gives the new file the output's name through its own handle, so that it
// stays this run's until it has the name.
bool rename_open_file(OutputPaths& paths) {
    std::size_t length = std::wcslen(paths.target.text);
    std::size_t size = sizeof(FILE_RENAME_INFO) + length * sizeof(wchar_t);
    static char room[sizeof(FILE_RENAME_INFO) + kLongestPath * sizeof(wchar_t)];
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(room);
    std::memset(room, 0, sizeof(FILE_RENAME_INFO));
    rename->ReplaceIfExists = TRUE;
    rename->FileNameLength = static_cast<DWORD>(length * sizeof(wchar_t));
    std::wmemcpy(rename->FileName, paths.target.text, length + 1);
    if (SetFileInformationByHandle(paths.fresh_handle, FileRenameInfo, rename, static_cast<DWORD>(size))) return true;
    // Where the system cannot rename an open file: closed, then moved.
    DWORD error = GetLastError();
    if (error != ERROR_INVALID_PARAMETER && error != ERROR_NOT_SUPPORTED && error != ERROR_INVALID_FUNCTION) {
        return false;
    }
    CloseHandle(paths.fresh_handle);
    paths.fresh_handle = INVALID_HANDLE_VALUE;
    return MoveFileExW(paths.fresh.text, paths.target.text, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace

bool find_output(const FileName& name, int slot, Output* output) {
    *output = Output{};
    output->slot = slot;
    OutputPaths& paths = output_paths[slot];
    paths.fresh_is_ours = 0;
    paths.fresh_handle = INVALID_HANDLE_VALUE;
    SystemPath spelt;
    SystemPath full;
    const wchar_t* path = system_path(name, spelt, full);
    if (path == nullptr) return false;
    // What the name reaches now, if anything, opened only to be looked at.
    HANDLE h = CreateFileW(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        BY_HANDLE_FILE_INFORMATION info{};
        DWORD type = GetFileType(h);
        bool disk_file = type == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info);
        if (disk_file && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            CloseHandle(h);
            SetLastError(ERROR_ACCESS_DENIED);
            return false;
        }
        output->identity = identify(file_of(h));
        HANDLE stream = nullptr;
        if (is_standard_stream_file(output->identity, &stream)) {
            CloseHandle(h);
            output->way = OutputWay::standard_stream;
            output->file = file_of(stream);
            return true;
        }
        // NUL, CON, pipes, and a file of more than one name are written in place.
        if (!disk_file || info.nNumberOfLinks > 1) {
            CloseHandle(h);
            output->way = OutputWay::in_place;
            return copy_wide(paths.target.text, kLongestPath, path);
        }
        // The file that links lead to is the one replaced.
        DWORD length = GetFinalPathNameByHandleW(h, paths.target.text, kLongestPath, FILE_NAME_NORMALIZED);
        CloseHandle(h);
        if (length == 0 || length >= kLongestPath) {
            if (!copy_wide(paths.target.text, kLongestPath, path)) return false;
        }
    } else {
        DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            SetLastError(error);
            return false;
        }
        DWORD length = GetFullPathNameW(path, kLongestPath, paths.target.text, nullptr);
        if (length == 0 || length >= kLongestPath) return false;
    }
    std::size_t length = std::wcslen(paths.target.text);
    if (length + std::size(kFreshSuffix) > kLongestPath) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    std::wmemcpy(paths.fresh.text, paths.target.text, length);
    std::wmemcpy(paths.fresh.text + length, kFreshSuffix, std::size(kFreshSuffix));
    return true;
}

bool same_output(const Output& a, const Output& b) {
    if (a.identity.comparable || b.identity.comparable) return same_file(a.identity, b.identity);
    if (a.way != OutputWay::replaced || b.way != OutputWay::replaced) return false;
    // Two names of files still to be made: one file if one full path, in any case.
    return CompareStringOrdinal(output_paths[a.slot].target.text, -1, output_paths[b.slot].target.text, -1, TRUE) ==
           CSTR_EQUAL;
}

OutputStart start_output(Output& output) {
    OutputPaths& paths = output_paths[output.slot];
    switch (output.way) {
        case OutputWay::standard_stream:
            output.started = true;
            return OutputStart::started;
        case OutputWay::in_place: {
            HANDLE h = CreateFileW(paths.target.text, GENERIC_WRITE, kShareReadWrite, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
            if (h == INVALID_HANDLE_VALUE) return OutputStart::failed;
            if (GetFileType(h) == FILE_TYPE_DISK) {
                OutputStart locked = lock_for_run(h);
                if (locked != OutputStart::started) {
                    DWORD error = GetLastError();
                    CloseHandle(h);
                    SetLastError(error);
                    return locked;
                }
            }
            output.file = file_of(h);
            output.started = true;
            return OutputStart::started;
        }
        case OutputWay::replaced:
            break;
    }
    // The file to be replaced must be free to be replaced: one that another
    // program holds (a report open in a spreadsheet) is found now, not when
    // the work is done.
    HANDLE old = CreateFileW(paths.target.text, GENERIC_WRITE | DELETE, kShareReadWrite | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (old == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION) {
        // Held open by a program that lets others write it but not replace
        // it (a viewer, a log): written in place, as it always could be.
        output.way = OutputWay::in_place;
        return start_output(output);
    }
    if (old == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_NOT_FOUND) return OutputStart::failed;
    if (old != INVALID_HANDLE_VALUE) CloseHandle(old);
    // An interruption waits until the new file is known to be this run's, so
    // that it never leaves one behind.
    hold_interrupts();
    OutputStart opened = open_fresh(paths);
    DWORD error = GetLastError();
    release_interrupts();
    SetLastError(error);
    if (opened != OutputStart::started) return opened;
    keep_attributes(paths.fresh_handle, paths.target.text);
    output.file = file_of(paths.fresh_handle);
    output.started = true;
    return OutputStart::started;
}

bool empty_output(const Output& output) {
    if (output.way != OutputWay::in_place) return true;
    HANDLE h = handle_of(output.file);
    // NUL, CON and pipes have nothing to empty.
    if (GetFileType(h) != FILE_TYPE_DISK) return true;
    LARGE_INTEGER start{};
    return SetFilePointerEx(h, start, nullptr, FILE_BEGIN) && SetEndOfFile(h);
}

bool place_output(Output& output) {
    if (!output.started) return true;
    output.started = false;
    if (output.way == OutputWay::standard_stream) return true;
    if (output.way == OutputWay::in_place) return close_file(output.file);
    OutputPaths& paths = output_paths[output.slot];
    bool placed = rename_open_file(paths);
    DWORD error = GetLastError();
    if (!placed && paths.fresh_handle != INVALID_HANDLE_VALUE) (void)remove_when_closed(paths.fresh_handle);
    if (!placed && paths.fresh_handle == INVALID_HANDLE_VALUE) (void)DeleteFileW(paths.fresh.text);
    paths.fresh_is_ours = 0;
    bool closed = paths.fresh_handle == INVALID_HANDLE_VALUE || CloseHandle(paths.fresh_handle) != 0;
    paths.fresh_handle = INVALID_HANDLE_VALUE;
    if (!placed) SetLastError(error);
    return placed && closed;
}

void discard_output(Output& output) {
    if (output.slot >= 0 && output.way == OutputWay::replaced) {
        OutputPaths& paths = output_paths[output.slot];
        if (paths.fresh_is_ours != 0) (void)remove_when_closed(paths.fresh_handle);
        paths.fresh_is_ours = 0;
        if (paths.fresh_handle != INVALID_HANDLE_VALUE) CloseHandle(paths.fresh_handle);
        paths.fresh_handle = INVALID_HANDLE_VALUE;
    } else if (output.started && output.way == OutputWay::in_place) {
        (void)close_file(output.file);
    }
    output.started = false;
}

void hold_interrupts() { AcquireSRWLockExclusive(&placing); }

void release_interrupts() { ReleaseSRWLockExclusive(&placing); }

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

File open_reader_of(File file) {
    // A handle opened for plain reads takes one read at a time, positioned or
    // not: a handle of the reader's own reads while the other readers read
    // through theirs. It shares the file as widely as can be, so that the
    // opens that the program's own handle lets through still get through.
    HANDLE own = ReOpenFile(handle_of(file), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            FILE_FLAG_SEQUENTIAL_SCAN);
    return own != INVALID_HANDLE_VALUE ? file_of(own) : file;
}

void close_reader_of(File reader, File file) {
    if (reader.handle != file.handle) (void)close_file(reader);
}

int available_cores() {
    // The processors of the process's affinity mask where that was narrowed
    // (start /affinity, a job's limit). The mask covers the process's own
    // group alone: where it is the whole group, every active processor
    // counts, those of the other groups too. Both masks are 0 for a process
    // whose threads were given several groups.
    DWORD_PTR process_mask = 0;
    DWORD_PTR system_mask = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process_mask, &system_mask) && process_mask != 0 &&
        process_mask != system_mask) {
        return std::popcount(static_cast<std::uint64_t>(process_mask));
    }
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

void* zeroed_room(std::size_t bytes, bool /*large_pages*/) {
    // Committed, so that a write never fails, yet the pages take memory only
    // once written. (Large pages need a privilege that users do not have.)
    return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void* reserved_room(std::size_t bytes) { return VirtualAlloc(nullptr, bytes, MEM_RESERVE, PAGE_NOACCESS); }

bool commit_room(void* at, std::size_t bytes) {
    // Committing pages that are committed already changes nothing.
    return VirtualAlloc(at, bytes, MEM_COMMIT, PAGE_READWRITE) != nullptr;
}

void release_room(void* room, std::size_t /*bytes*/) {
    if (room != nullptr) VirtualFree(room, 0, MEM_RELEASE);
}

void discard_room(void* at, std::size_t bytes) {
    // The pages stay committed, their bytes no longer needed; unlocking
    // pages that were never locked takes them out of the working set.
    if (VirtualAlloc(at, bytes, MEM_RESET, PAGE_READWRITE) != nullptr) VirtualUnlock(at, bytes);
}

}  // namespace platform
