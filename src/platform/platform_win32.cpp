#include "platform/platform.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <aclapi.h>
#include <ntsecapi.h>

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

// FNV-1a over UTF-16 units folded to capitals (the invariant locale's, with
// no Turkish dotless i), as the system compares names; 0 only when they
// cannot be folded.
std::uint64_t folded_hash(const wchar_t* text, std::size_t length) {
    constexpr std::uint64_t kFnvPrime = 1099511628211u;
    std::uint64_t hash = 14695981039346656037u;
    wchar_t folded[256];
    for (std::size_t done = 0; done < length;) {
        int n = static_cast<int>(length - done < 256 ? length - done : 256);
        // A surrogate pair is folded whole.
        if (done + n < length && IS_HIGH_SURROGATE(text[done + n - 1])) --n;
        int got =
            LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text + done, n, folded, 256, nullptr, nullptr, 0);
        if (got == 0) return 0;
        for (int i = 0; i < got; ++i) {
            unsigned unit = folded[i];
            hash = (hash ^ (unit & 0xFF)) * kFnvPrime;
            hash = (hash ^ (unit >> 8)) * kFnvPrime;
        }
        done += static_cast<std::size_t>(n);
    }
    return hash != 0 ? hash : 1;
}

}  // namespace

const char* program_name(int /*argc*/, char** /*argv*/) { return "main.exe"; }

FileName argument_name(int argc, char** argv, int index) {
    static const WideArguments wide = wide_arguments();
    // Both vectors are split from one command line by the same rules. Were
    // they ever to differ in length, pairing them would open another
    // argument's file: the narrow names are then used, as they always were.
    bool paired = wide.values != nullptr && wide.count == argc;
    return {argv[index], paired ? wide.values[index] : nullptr};
}

namespace {

// The outputs on Windows: how a run's new files come to be, take their names
// and are kept from everyone else meanwhile.
//
// - The new file of a replaced output is made in the folder of the file it
//   replaces, under a name of its own, ".tally-" and 16 random hex digits,
//   made with CREATE_NEW and open to this run alone (no sharing) until it is
//   placed. It has the old file's attributes and access rules from the
//   moment it exists.
// - One run at a time writes an output: a mutex in the session's own
//   namespace, named by where the output lives.
// - The pair takes its names as one: each old file is kept under a name of
//   the run's own until both new files stand, and put back where a later
//   step fails.

// What a run holds for one output, from its finding to its placing. The
// handler of an interruption reads `fresh_handle` only once `fresh_is_ours`
// says it is set.
struct OutputSlot {
    SystemPath target;             // the full path of the file the name reaches, links followed
    std::size_t leaf = 0;          // where the target's own name starts in it
    FileIdentity folder_identity;  // of the folder the target is in, where it can be opened
    SystemPath fresh;              // the new file, under a name of the run's own beside the target
    SystemPath backup;             // the old file's own name while the outputs are placed
    HANDLE fresh_handle = INVALID_HANDLE_VALUE;
    FileIdentity fresh_identity;      // of the new file, to know it by should its handle be closed early
    volatile LONG fresh_is_ours = 0;  // the new file is this run's, to be removed
    HANDLE lock = nullptr;            // the mutex that keeps a second run out
};

OutputSlot output_slots[kOutputs];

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
// its own; the lock is never given back, so nothing is put in place after it,
// and an interruption while the outputs are placed waits until the pair is
// the old one or the new one. The mutexes go with the process.
BOOL WINAPI on_interruption(DWORD /*event*/) {
    AcquireSRWLockExclusive(&placing);
    for (OutputSlot& slot : output_slots) {
        if (slot.fresh_is_ours != 0) (void)remove_when_closed(slot.fresh_handle);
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
    traits.crlf_line_ends = true;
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

bool held_by_another_program(int code) { return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION; }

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

FileVersion file_version(File file) {
    HANDLE h = handle_of(file);
    LARGE_INTEGER size{};
    FILE_BASIC_INFO basic{};
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileSizeEx(h, &size) ||
        !GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic) ||
        (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return {};
    }
    return {.known = true,
            .size = size.QuadPart,
            .modified = basic.LastWriteTime.QuadPart,
            .changed = basic.ChangeTime.QuadPart};
}

bool same_version(const FileVersion& a, const FileVersion& b) {
    if (!a.known || !b.known) return a.known == b.known;
    return a.size == b.size && a.modified == b.modified && a.changed == b.changed;
}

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

// The full path of `path` in the \\?\ form, which the system takes as it
// stands and up to 32767 units long: the run's own names beside the file
// may be longer than its own, and must reach the same folder. A device or
// verbatim path stays as it is.
bool full_path(const wchar_t* path, SystemPath& full) {
    if (is_device_or_verbatim(path)) return copy_wide(full.text, kLongestPath, path);
    wchar_t* room = full.text + kPrefixRoom;
    DWORD length = GetFullPathNameW(path, kLongestPath - kPrefixRoom, room, nullptr);
    if (length == 0) return false;
    if (length >= kLongestPath - kPrefixRoom) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    const wchar_t* start = room;
    if (!is_device_or_verbatim(room)) {
        // \\?\ goes before a drive's path; \\?\UNC takes the place of the
        // first backslash of \\server\share.
        bool unc = room[0] == L'\\' && room[1] == L'\\';
        const wchar_t* prefix = unc ? L"\\\\?\\UNC" : L"\\\\?\\";
        std::size_t prefix_length = std::wcslen(prefix);
        wchar_t* at = room + (unc ? 1 : 0) - prefix_length;
        std::wmemcpy(at, prefix, prefix_length);
        start = at;
    }
    std::wmemmove(full.text, start, std::wcslen(start) + 1);
    return true;
}

// What the run's own files are called: this, then 16 random hex digits.
constexpr wchar_t kOwnPrefix[] = L".tally-";
constexpr std::size_t kOwnPrefixLength = std::size(kOwnPrefix) - 1;
constexpr std::size_t kOwnNameLength = kOwnPrefixLength + 16;

// Writes `value` as 16 lowercase hex digits and returns the place after them.
wchar_t* put_hex(wchar_t* to, std::uint64_t value) {
    for (int shift = 60; shift >= 0; shift -= 4) *to++ = L"0123456789abcdef"[(value >> shift) & 0xF];
    return to;
}

// 64 random bits from the system (RtlGenRandom). Where it gives none, the
// clock, the process and a count, well mixed: a name made with CREATE_NEW
// is the run's own either way, the random part only keeps it from being
// guessed.
std::uint64_t random_bits() {
    std::uint64_t bits = 0;
    if (RtlGenRandom(&bits, sizeof bits)) return bits;
    static std::uint64_t counter = 0;
    LARGE_INTEGER now{};
    (void)QueryPerformanceCounter(&now);
    bits = static_cast<std::uint64_t>(now.QuadPart) ^ (static_cast<std::uint64_t>(GetCurrentProcessId()) << 32) ^
           ++counter;
    // splitmix64's finish, so that close seeds give far-apart names.
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9ULL;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBULL;
    return bits ^ (bits >> 31);
}

// A new name of the run's own in the target's folder, into `path`.
void make_own_name(const OutputSlot& slot, SystemPath& path) {
    std::wmemcpy(path.text, slot.target.text, slot.leaf);
    wchar_t* at = path.text + slot.leaf;
    std::wmemcpy(at, kOwnPrefix, kOwnPrefixLength);
    at = put_hex(at + kOwnPrefixLength, random_bits());
    *at = L'\0';
}

// Finds where the target's own name starts, and makes sure that the run's
// own names fit beside it.
bool find_leaf(OutputSlot& slot) {
    const wchar_t* slash = std::wcsrchr(slot.target.text, L'\\');
    if (slash == nullptr || slash[1] == L'\0') {
        SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    slot.leaf = static_cast<std::size_t>(slash + 1 - slot.target.text);
    if (slot.leaf + kOwnNameLength >= kLongestPath) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    return true;
}

// The folder the target is in, opened only to be looked at.
FileIdentity folder_identity(OutputSlot& slot) {
    wchar_t first = slot.target.text[slot.leaf];
    slot.target.text[slot.leaf] = L'\0';
    HANDLE folder =
        CreateFileW(slot.target.text, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    slot.target.text[slot.leaf] = first;
    FileIdentity identity;
    if (folder != INVALID_HANDLE_VALUE) {
        identity = identify(file_of(folder));
        CloseHandle(folder);
    }
    return identity;
}

void reset_slot(OutputSlot& slot) {
    slot.target.text[0] = L'\0';
    slot.leaf = 0;
    slot.folder_identity = {};
    slot.fresh.text[0] = L'\0';
    slot.backup.text[0] = L'\0';
    slot.fresh_is_ours = 0;
    slot.fresh_handle = INVALID_HANDLE_VALUE;
    slot.fresh_identity = {};
    slot.lock = nullptr;
}

// --- The lock

// The namespace, the program's name, and up to four 64-bit parts in hex,
// each after a letter or a dash.
constexpr std::size_t kLockNameSize = 100;

// The name of an output's lock, in the session's own namespace, from where
// the output lives: a file by its volume and ID, which stay what they are
// whatever name reaches it; a name with no file yet by its folder's and its
// own name, folded as the system compares names; where the system gives no
// IDs, by its full path, folded.
void lock_name(const FileIdentity& file, const OutputSlot& slot, wchar_t (&name)[kLockNameSize]) {
    constexpr wchar_t kStart[] = L"Local\\contribution-tally-";
    std::wmemcpy(name, kStart, std::size(kStart) - 1);
    wchar_t* at = name + std::size(kStart) - 1;
    auto part = [&at](wchar_t mark, std::uint64_t value) {
        *at++ = mark;
        at = put_hex(at, value);
    };
    const wchar_t* target = slot.target.text;
    const FileIdentity& folder = slot.folder_identity;
    if (file.comparable) {
        part(L'f', file.volume);
        part(L'-', file.index_high);
        part(L'-', file.index);
    } else if (folder.comparable && slot.leaf > 0) {
        part(L'd', folder.volume);
        part(L'-', folder.index_high);
        part(L'-', folder.index);
        part(L'n', folded_hash(target + slot.leaf, std::wcslen(target + slot.leaf)));
    } else {
        part(L'p', folded_hash(target, std::wcslen(target)));
    }
    *at = L'\0';
}

// Takes the output's lock for this run: busy while another run holds it. One
// that a run killed outright left (abandoned) is taken over; one that cannot
// be made or waited for (a name that another user's object has) is no lock.
OutputStart take_lock(const FileIdentity& file, OutputSlot& slot) {
    wchar_t name[kLockNameSize];
    lock_name(file, slot, name);
    HANDLE lock = CreateMutexW(nullptr, FALSE, name);
    if (lock == nullptr) return OutputStart::no_lock;
    DWORD waited = WaitForSingleObject(lock, 0);
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
        slot.lock = lock;
        return OutputStart::started;
    }
    DWORD error = GetLastError();
    CloseHandle(lock);
    if (waited == WAIT_TIMEOUT) return OutputStart::busy;
    SetLastError(error);
    return OutputStart::no_lock;
}

void give_up_lock(OutputSlot& slot) {
    if (slot.lock == nullptr) return;
    (void)ReleaseMutex(slot.lock);
    CloseHandle(slot.lock);
    slot.lock = nullptr;
}

// --- The new file

// What the new file takes over from the file it replaces: its attributes
// (hidden, say) and its access rules, as far as this process may read them.
struct OldFile {
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    PSECURITY_DESCRIPTOR descriptor = nullptr;  // holds `rules`; given back with LocalFree
    PACL rules = nullptr;
    bool own_rules_only = false;  // none are inherited from the folder
};

OldFile read_old_file(const wchar_t* target) {
    OldFile old;
    HANDLE h = CreateFileW(target, READ_CONTROL | FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return old;
    FILE_BASIC_INFO basic{};
    if (GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic)) {
        constexpr DWORD kKept =
            FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
        if ((basic.FileAttributes & kKept) != 0) old.attributes = basic.FileAttributes & kKept;
    }
    if (GetSecurityInfo(h, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &old.rules, nullptr,
                        &old.descriptor) == ERROR_SUCCESS) {
        SECURITY_DESCRIPTOR_CONTROL control = 0;
        DWORD revision = 0;
        old.own_rules_only =
            GetSecurityDescriptorControl(old.descriptor, &control, &revision) && (control & SE_DACL_PROTECTED) != 0;
    } else {
        old.descriptor = nullptr;
        old.rules = nullptr;
    }
    CloseHandle(h);
    return old;
}

// Makes the new file of a replaced output under a name of the run's own,
// with CREATE_NEW, so that it is never a file that was there before; no one
// else may open it while the run has it (DELETE is for its rename). It has
// the old file's attributes and access rules from the moment it exists, or
// those that a new file in the folder gets.
bool open_fresh(OutputSlot& slot, const OldFile& old) {
    SECURITY_ATTRIBUTES rules{sizeof rules, old.descriptor, FALSE};
    for (int tries = 0; tries < 16; ++tries) {
        make_own_name(slot, slot.fresh);
        HANDLE h = CreateFileW(slot.fresh.text, GENERIC_READ | GENERIC_WRITE | DELETE | WRITE_DAC, 0,
                               old.descriptor != nullptr ? &rules : nullptr, CREATE_NEW,
                               old.attributes | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            slot.fresh_handle = h;
            slot.fresh_identity = identify(file_of(h));
            slot.fresh_is_ours = 1;
            return true;
        }
        DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return false;
    }
    return false;
}

// The old file's rules, set again as the system sets them, so that those it
// inherited from its folder stay inherited (and follow the folder's from now
// on), as far as this process may set them.
void keep_inheritance(HANDLE fresh, const OldFile& old) {
    if (old.descriptor == nullptr) return;
    SECURITY_INFORMATION what =
        DACL_SECURITY_INFORMATION |
        (old.own_rules_only ? PROTECTED_DACL_SECURITY_INFORMATION : UNPROTECTED_DACL_SECURITY_INFORMATION);
    (void)SetSecurityInfo(fresh, SE_FILE_OBJECT, what, nullptr, nullptr, old.rules, nullptr);
}

OutputStart start_in_place(Output& output, OutputSlot& slot) {
    HANDLE h = CreateFileW(slot.target.text, GENERIC_WRITE, kShareReadWrite, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return OutputStart::failed;
    // NUL, CON and pipes need no lock: nothing of theirs is replaced.
    if (GetFileType(h) == FILE_TYPE_DISK) {
        OutputStart locked = take_lock(identify(file_of(h)), slot);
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

// --- Putting in place

// Renames the file open as `h` to `to`, never over another file: through its
// own handle, so that it is that very file that moves. Where the system
// cannot rename an open file, the handle is closed (INVALID_HANDLE_VALUE
// from then on) and the file is moved by its name, `from`.
bool move_file(HANDLE& h, const wchar_t* from, const wchar_t* to) {
    if (h != INVALID_HANDLE_VALUE) {
        std::size_t length = std::wcslen(to);
        std::size_t size = sizeof(FILE_RENAME_INFO) + length * sizeof(wchar_t);
        static char room[sizeof(FILE_RENAME_INFO) + kLongestPath * sizeof(wchar_t)];
        auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(room);
        std::memset(room, 0, sizeof(FILE_RENAME_INFO));
        rename->ReplaceIfExists = FALSE;
        rename->FileNameLength = static_cast<DWORD>(length * sizeof(wchar_t));
        std::wmemcpy(rename->FileName, to, length + 1);
        if (SetFileInformationByHandle(h, FileRenameInfo, rename, static_cast<DWORD>(size))) return true;
        DWORD error = GetLastError();
        if (error != ERROR_INVALID_PARAMETER && error != ERROR_NOT_SUPPORTED && error != ERROR_INVALID_FUNCTION) {
            return false;
        }
        CloseHandle(h);
        h = INVALID_HANDLE_VALUE;
    }
    return MoveFileExW(from, to, MOVEFILE_WRITE_THROUGH) != 0;
}

// Removes a file that the run made or kept, `own`, through its handle while
// it has one; else the file at `at`, only if it is still that file.
void remove_file(HANDLE& h, const wchar_t* at, const FileIdentity& own) {
    if (h == INVALID_HANDLE_VALUE) {
        h = CreateFileW(at, DELETE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h == INVALID_HANDLE_VALUE) return;
        if (!own.comparable || !same_file(identify(file_of(h)), own)) {
            CloseHandle(h);
            h = INVALID_HANDLE_VALUE;
            return;
        }
    }
    (void)remove_when_closed(h);
    CloseHandle(h);
    h = INVALID_HANDLE_VALUE;
}

// How far an output has got in taking its name, for its undoing.
struct Placing {
    HANDLE old = INVALID_HANDLE_VALUE;  // the file the new one replaces, open to be moved
    FileIdentity old_identity;
    bool kept = false;    // ... and now under the backup name
    bool placed = false;  // the new file has the output's name
};

bool name_taken(DWORD error) { return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS; }

// A file that may be moved aside as the old output: neither a folder nor a
// link (a name-surrogate reparse point), which would stand where the file
// was found only if someone had put it there meanwhile.
bool plain_file(HANDLE h) {
    FILE_ATTRIBUTE_TAG_INFO kind{};
    if (!GetFileInformationByHandleEx(h, FileAttributeTagInfo, &kind, sizeof kind)) return false;
    if ((kind.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;
    return (kind.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 || !IsReparseTagNameSurrogate(kind.ReparseTag);
}

// Gives the new file the output's name. The file that has the name now, if
// any, first takes a name of the run's own beside it, which no file had:
// it is kept until every output stands. Where the new file cannot take the
// name, the old one gets it back.
bool take_name(OutputSlot& slot, Placing& placing) {
    placing.old = CreateFileW(slot.target.text, DELETE | FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (placing.old == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_NOT_FOUND) return false;
    if (placing.old != INVALID_HANDLE_VALUE) {
        if (!plain_file(placing.old)) {
            SetLastError(ERROR_ALREADY_EXISTS);
            return false;
        }
        placing.old_identity = identify(file_of(placing.old));
        for (int tries = 0; tries < 16 && !placing.kept; ++tries) {
            make_own_name(slot, slot.backup);
            if (move_file(placing.old, slot.target.text, slot.backup.text)) {
                placing.kept = true;
            } else if (!name_taken(GetLastError())) {
                return false;
            }
        }
        if (!placing.kept) return false;
    }
    if (move_file(slot.fresh_handle, slot.fresh.text, slot.target.text)) {
        placing.placed = true;
        return true;
    }
    DWORD error = GetLastError();
    if (placing.kept && move_file(placing.old, slot.backup.text, slot.target.text)) placing.kept = false;
    SetLastError(error);
    return false;
}

// Puts back what the output's name had: the new file goes, and the old one,
// where it was kept, takes its name again. Where it cannot, it stays under
// the name it was kept under, whole.
void undo_name(OutputSlot& slot, Placing& placing) {
    remove_file(slot.fresh_handle, placing.placed ? slot.target.text : slot.fresh.text, slot.fresh_identity);
    slot.fresh_is_ours = 0;
    if (placing.kept && move_file(placing.old, slot.backup.text, slot.target.text)) placing.kept = false;
}

// Once every output stands: the old file that was kept goes.
void drop_kept(Placing& placing, const OutputSlot& slot) {
    if (placing.kept) remove_file(placing.old, slot.backup.text, placing.old_identity);
    placing.kept = false;
}

// Closes what an output holds and gives up its lock.
void close_output(Output& output) {
    OutputSlot& slot = output_slots[output.slot];
    if (output.way == OutputWay::replaced) {
        slot.fresh_is_ours = 0;
        if (slot.fresh_handle != INVALID_HANDLE_VALUE) CloseHandle(slot.fresh_handle);
        slot.fresh_handle = INVALID_HANDLE_VALUE;
    } else if (output.started && output.way == OutputWay::in_place) {
        (void)close_file(output.file);
    }
    output.started = false;
    give_up_lock(slot);
}

}  // namespace

OutputFound find_output(const FileName& name, int slot_index, Output* output) {
    *output = Output{};
    output->slot = slot_index;
    OutputSlot& slot = output_slots[slot_index];
    reset_slot(slot);
    bool empty = name.wide != nullptr ? name.wide[0] == L'\0' : name.bytes[0] == '\0';
    if (empty) {
        SetLastError(ERROR_INVALID_NAME);
        return OutputFound::failed;
    }
    SystemPath spelt;
    SystemPath full;
    const wchar_t* path = system_path(name, spelt, full);
    if (path == nullptr) return OutputFound::failed;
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
            return OutputFound::failed;
        }
        output->identity = identify(file_of(h));
        HANDLE stream = nullptr;
        if (is_standard_stream_file(output->identity, &stream)) {
            CloseHandle(h);
            output->way = OutputWay::standard_stream;
            output->file = file_of(stream);
            return OutputFound::found;
        }
        // NUL, CON, pipes, and a file of more than one name are written in place.
        if (!disk_file || info.nNumberOfLinks > 1) {
            CloseHandle(h);
            output->way = OutputWay::in_place;
            return copy_wide(slot.target.text, kLongestPath, path) ? OutputFound::found : OutputFound::failed;
        }
        // The file that links lead to is the one replaced.
        DWORD length = GetFinalPathNameByHandleW(h, slot.target.text, kLongestPath, FILE_NAME_NORMALIZED);
        CloseHandle(h);
        if ((length == 0 || length >= kLongestPath) && !full_path(path, slot.target)) return OutputFound::failed;
    } else {
        DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            SetLastError(error);
            return OutputFound::failed;
        }
        if (!full_path(path, slot.target)) return OutputFound::failed;
    }
    if (!find_leaf(slot)) return OutputFound::failed;
    slot.folder_identity = folder_identity(slot);
    return OutputFound::found;
}

bool same_output(const Output& a, const Output& b) {
    if (a.identity.comparable || b.identity.comparable) return same_file(a.identity, b.identity);
    if (a.way != OutputWay::replaced || b.way != OutputWay::replaced) return false;
    // Two names of files still to be made: one file if one name, in any case,
    // in one folder (which two paths may reach through a link), else if one
    // full path.
    const OutputSlot& x = output_slots[a.slot];
    const OutputSlot& y = output_slots[b.slot];
    if (x.folder_identity.comparable && y.folder_identity.comparable) {
        return same_file(x.folder_identity, y.folder_identity) &&
               CompareStringOrdinal(x.target.text + x.leaf, -1, y.target.text + y.leaf, -1, TRUE) == CSTR_EQUAL;
    }
    return CompareStringOrdinal(x.target.text, -1, y.target.text, -1, TRUE) == CSTR_EQUAL;
}

OutputStart start_output(Output& output) {
    OutputSlot& slot = output_slots[output.slot];
    switch (output.way) {
        case OutputWay::standard_stream:
            output.started = true;
            return OutputStart::started;
        case OutputWay::in_place:
            return start_in_place(output, slot);
        case OutputWay::replaced:
            break;
    }
    // The file to be replaced must be free to be replaced: one that another
    // program holds (a report open in a spreadsheet) is found now, not when
    // the work is done.
    HANDLE old = CreateFileW(slot.target.text, GENERIC_WRITE | DELETE, kShareReadWrite | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (old == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION) {
        // Held open by a program that lets others write it but not replace
        // it (a viewer, a log): written in place, as it always could be.
        output.way = OutputWay::in_place;
        return start_in_place(output, slot);
    }
    if (old == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_NOT_FOUND) return OutputStart::failed;
    if (old != INVALID_HANDLE_VALUE) CloseHandle(old);
    OutputStart locked = take_lock(output.identity, slot);
    if (locked != OutputStart::started) return locked;
    OldFile kept = read_old_file(slot.target.text);
    // An interruption waits until the new file is known to be this run's, so
    // that it never leaves one behind.
    hold_interrupts();
    bool opened = open_fresh(slot, kept);
    DWORD error = GetLastError();
    release_interrupts();
    if (opened) keep_inheritance(slot.fresh_handle, kept);
    if (kept.descriptor != nullptr) LocalFree(kept.descriptor);
    if (!opened) {
        give_up_lock(slot);
        SetLastError(error);
        return OutputStart::failed;
    }
    output.file = file_of(slot.fresh_handle);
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

int place_outputs(Output* const outputs[], int count) {
    hold_interrupts();
    Placing placing[kOutputs];
    int failed = -1;
    DWORD error = ERROR_SUCCESS;
    auto fail = [&failed, &error](int i) {
        failed = i;
        error = GetLastError();
    };
    // A file written in place is whole once it is closed.
    for (int i = 0; i < count && failed < 0; ++i) {
        Output& output = *outputs[i];
        if (!output.started || output.way != OutputWay::in_place) continue;
        output.started = false;
        if (!close_file(output.file)) fail(i);
    }
    // The new files take their names, each old file kept until all have.
    for (int i = 0; i < count && failed < 0; ++i) {
        const Output& output = *outputs[i];
        if (output.started && output.way == OutputWay::replaced && !take_name(output_slots[output.slot], placing[i])) {
            fail(i);
        }
    }
    // Every new file is closed while the old ones are still there to go back to.
    for (int i = 0; i < count && failed < 0; ++i) {
        const Output& output = *outputs[i];
        OutputSlot& slot = output_slots[output.slot];
        if (!output.started || output.way != OutputWay::replaced || slot.fresh_handle == INVALID_HANDLE_VALUE) continue;
        bool closed = CloseHandle(slot.fresh_handle) != 0;
        slot.fresh_handle = INVALID_HANDLE_VALUE;
        if (!closed) fail(i);
    }
    for (int i = count - 1; i >= 0; --i) {
        const Output& output = *outputs[i];
        if (!output.started || output.way != OutputWay::replaced) continue;
        OutputSlot& slot = output_slots[output.slot];
        if (failed >= 0) {
            undo_name(slot, placing[i]);
        } else {
            drop_kept(placing[i], slot);
        }
        // An old file that could not take its name back stays where it was kept.
        if (placing[i].old != INVALID_HANDLE_VALUE) CloseHandle(placing[i].old);
    }
    for (int i = 0; i < count; ++i) {
        Output& output = *outputs[i];
        close_output(output);
    }
    release_interrupts();
    SetLastError(error);
    return failed;
}

void discard_output(Output& output) {
    if (output.slot < 0) return;
    OutputSlot& slot = output_slots[output.slot];
    hold_interrupts();
    if (output.way == OutputWay::replaced && slot.fresh_handle != INVALID_HANDLE_VALUE) {
        slot.fresh_is_ours = 0;
        remove_file(slot.fresh_handle, slot.fresh.text, slot.fresh_identity);
    }
    close_output(output);
    release_interrupts();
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

// The final path's hash, folded as names are compared; 0 when the system
// gives no final path. The path by drive letter where there is one, else the
// system's own device path.
std::uint64_t final_path_hash(HANDLE h) {
    SystemPath path;
    DWORD length = GetFinalPathNameByHandleW(h, path.text, kLongestPath, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0 || length >= kLongestPath) {
        length = GetFinalPathNameByHandleW(h, path.text, kLongestPath, FILE_NAME_NORMALIZED | VOLUME_NAME_NT);
    }
    if (length == 0 || length >= kLongestPath) return 0;
    return folded_hash(path.text, length);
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

void deepen_stack(std::size_t /*bytes*/) {}

// Large pages need a privilege that users do not have.
void ask_large_pages(void* /*at*/, std::size_t /*bytes*/) {}

void discard_room(void* at, std::size_t bytes) {
    // The pages stay committed, their bytes no longer needed; unlocking
    // pages that were never locked takes them out of the working set.
    if (VirtualAlloc(at, bytes, MEM_RESET, PAGE_READWRITE) != nullptr) VirtualUnlock(at, bytes);
}

}  // namespace platform
