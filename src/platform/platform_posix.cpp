#include "platform/platform.h"
#include "platform/posix_internal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <pthread.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <clocale>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace platform {
namespace {

File file_of(int fd) { return File{fd}; }

}  // namespace

namespace {

// Standard input was closed when the program started.
bool standard_input_closed = false;

bool is_open(int fd) { return fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

}  // namespace

void prepare_standard_streams() {
    // A closed standard descriptor would be taken by the next file opened,
    // and a message meant for the console would be written into it.
    for (int fd = 0; fd <= 2; ++fd) {
        if (is_open(fd)) continue;
        if (fd == 0) standard_input_closed = true;
        int null = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {
            (void)dup2(null, fd);
            (void)close(null);
        }
    }
    // A reader that went away must not kill the run: the exit status still has
    // to say how the work went, and console output is never what the work is.
    (void)signal(SIGPIPE, SIG_IGN);
    // An output past the size limit is a failed write, as a full disk is.
    (void)signal(SIGXFSZ, SIG_IGN);
    catch_interruptions();
}

// File names are bytes here: the argument is the name.
FileName argument_name(int /*argc*/, char** argv, int index) { return {argv[index], nullptr}; }

const char* program_name(int argc, char** argv) {
    const char* path = argc > 0 && argv[0] != nullptr ? argv[0] : "";
    const char* slash = std::strrchr(path, '/');
    const char* name = slash != nullptr ? slash + 1 : path;
    return name[0] != '\0' ? name : "main";
}

File standard_input() { return file_of(STDIN_FILENO); }

File standard_output() { return file_of(STDOUT_FILENO); }

File standard_error() { return file_of(STDERR_FILENO); }

// The locale of one category as the environment writes it, by the order in
// which the variables count: LC_ALL, then the category's own, then LANG. ""
// when none is set.
const char* locale_as_written(const char* category) {
    for (const char* variable : {"LC_ALL", category, "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') return value;
    }
    return "";
}

bool user_reads_japanese() {
    const char* value = locale_as_written("LC_MESSAGES");
    return value[0] == 'j' && value[1] == 'a' && (value[2] == '\0' || value[2] == '_' || value[2] == '.');
}

namespace {

// Whether the user's character set is Shift_JIS. A Linux user reads UTF-8
// unless the locale says Shift_JIS, at a terminal, in a log file or through
// a pager; a locale that is not installed (common in containers and fresh
// systems) still says what the user wants. The locale is set back at once,
// so that nothing else depends on it; it is asked once a run.
bool locale_is_shift_jis() {
    static const bool shift_jis = [] {
        if (std::setlocale(LC_CTYPE, "") == nullptr) return names_shift_jis(locale_as_written("LC_CTYPE"));
        bool named = names_shift_jis(nl_langinfo(CODESET));
        (void)std::setlocale(LC_CTYPE, "C");
        return named;
    }();
    return shift_jis;
}

}  // namespace

StreamTraits stream_traits(File stream) {
    StreamTraits traits;
    traits.terminal = isatty(fd_of(stream)) == 1;
    traits.shift_jis_locale = locale_is_shift_jis();
    traits.utf8_locale = !traits.shift_jis_locale;
    return traits;
}

bool write_console(File console, const char* utf8, std::size_t size) { return write_all(console, utf8, size); }

const char* native_as_utf8(const FileName& text, char* /*buffer*/, std::size_t /*size*/) { return text.bytes; }

namespace {

// The next byte typed, CRs passed over; -1 at the end of input or a Ctrl-Z.
int next_typed_byte(File input) {
    for (;;) {
        unsigned char c = 0;
        if (read_some(input, &c, 1) != 1 || c == 0x1A) return -1;
        if (c != '\r') return c;
    }
}

// The rest of a character whose first byte is `lead`, in Shift_JIS or in
// UTF-8; 0xFFFD where it is not a character.
int rest_of_character(File input, int lead, bool shift_jis) {
    if (shift_jis) {
        if (!((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC))) return 0xFFFD;  // half-width kana
        int trail = next_typed_byte(input);
        // Only the full-width digits matter here: U+FF10 to U+FF19.
        if (lead == 0x82 && trail >= 0x4F && trail <= 0x58) return 0xFF10 + (trail - 0x4F);
        return 0xFFFD;
    }
    int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0) return 0xFFFD;
    int code = lead & (0x3F >> (length - 1));
    for (int i = 1; i < length; ++i) {
        int next = next_typed_byte(input);
        if (next < 0x80 || next > 0xBF) return 0xFFFD;
        code = code << 6 | (next & 0x3F);
    }
    return code;
}

}  // namespace

// A terminal hands over a whole line once Enter is pressed; what is left of
// it after the character read is in the terminal's input queue.
// A Ctrl+C comes as a character only from a terminal whose signals are off;
// else the terminal's SIGINT ends the program while it waits here.
int read_typed_character(File input) {
    if (isatty(fd_of(input)) != 1) return kNotTyped;
    int c = next_typed_byte(input);
    if (c >= 0x80) c = rest_of_character(input, c, stream_traits(input).shift_jis_locale);
    if (c != -1 && c != '\n') (void)tcflush(fd_of(input), TCIFLUSH);
    return c == 0x03 ? kInterrupted : c;
}

int interrupted_status() { return 128 + SIGINT; }

int last_error() { return errno; }

bool held_by_another_program(int /*code*/) { return false; }

void describe_error(int code, char* buffer, std::size_t size) {
    if (size == 0) return;
    // The C locale's words: plain ASCII, which every form of output can carry.
    const char* text = std::strerror(code);
    std::size_t length = std::strlen(text);
    if (length >= size) length = size - 1;
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

std::uint64_t monotonic_milliseconds() {
    timespec now{};
    (void)clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000 + static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
}

std::int64_t regular_file_size(File file) {
    struct stat st {};
    if (fstat(fd_of(file), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return st.st_size;
}

bool open_input(const FileName& name, File* file) {
    int fd = open(name.bytes, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // A folder opens here, unlike on Windows, and would fail only at the
    // first read, after the outputs were emptied.
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        errno = EISDIR;
        return false;
    }
    *file = file_of(fd);
    return true;
}

bool open_standard_input(File* file) {
    int flags = fcntl(STDIN_FILENO, F_GETFL);
    struct stat st {};
    if (standard_input_closed || flags == -1 || (flags & O_ACCMODE) == O_WRONLY) {
        errno = EBADF;
        return false;
    }
    if (fstat(STDIN_FILENO, &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    *file = standard_input();
    return true;
}

std::ptrdiff_t read_some(File file, void* buffer, std::size_t size) {
    for (;;) {
        ssize_t n = read(fd_of(file), buffer, size);
        if (n >= 0) return n;
        if (errno != EINTR) return -1;
    }
}

bool write_all(File file, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = write(fd_of(file), p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::ptrdiff_t read_at(File file, void* buffer, std::size_t size, std::uint64_t offset) {
    for (;;) {
        ssize_t n = pread(fd_of(file), buffer, size, static_cast<off_t>(offset));
        if (n >= 0) return n;
        if (errno != EINTR) return -1;
    }
}

bool close_file(File file) { return close(fd_of(file)) == 0; }

// pread() on one descriptor from several threads goes on side by side.
File open_reader_of(File file) { return file; }

void close_reader_of(File /*reader*/, File /*file*/) {}

int available_cores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) != 0) return 1;
    int count = CPU_COUNT(&cores);
    return count > 0 ? count : 1;
}

bool start_thread(Thread* thread, void (*body)(void*), void* argument) {
    auto* started = new (std::nothrow) std::thread;
    if (started == nullptr) return false;
    try {
        *started = std::thread(body, argument);
    } catch (const std::system_error&) {
        delete started;
        return false;
    }
    thread->handle = started;
    return true;
}

void join_thread(Thread thread) {
    auto* started = static_cast<std::thread*>(thread.handle);
    started->join();
    delete started;
}

namespace {

struct MonitorState {
    std::mutex lock;
    std::condition_variable woken;
};

MonitorState& state_of(Monitor monitor) { return *static_cast<MonitorState*>(monitor.handle); }

}  // namespace

bool open_monitor(Monitor* monitor) {
    auto* state = new (std::nothrow) MonitorState;
    if (state == nullptr) return false;
    monitor->handle = state;
    return true;
}

void close_monitor(Monitor monitor) { delete &state_of(monitor); }

void enter(Monitor monitor) { state_of(monitor).lock.lock(); }

void leave(Monitor monitor) { state_of(monitor).lock.unlock(); }

void wait(Monitor monitor) {
    // The caller holds the lock and keeps holding it afterwards.
    std::unique_lock<std::mutex> held(state_of(monitor).lock, std::adopt_lock);
    state_of(monitor).woken.wait(held);
    held.release();
}

void wake_all(Monitor monitor) { state_of(monitor).woken.notify_all(); }

void* zeroed_room(std::size_t bytes, bool large_pages) {
    // Not counted against the system's commit: the pages come when written.
    void* room = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
    // Fewer page faults and TLB misses, where the system has such pages.
    if (large_pages) madvise(room, bytes, MADV_HUGEPAGE);
#endif
    return room;
}

void* reserved_room(std::size_t bytes) { return zeroed_room(bytes, false); }

bool commit_room(void* /*at*/, std::size_t /*bytes*/) { return true; }

void release_room(void* room, std::size_t bytes) {
    if (room != nullptr) munmap(room, bytes);
}

void discard_room(void* at, std::size_t bytes) { madvise(at, bytes, MADV_DONTNEED); }

void ask_large_pages(void* at, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    madvise(at, bytes, MADV_HUGEPAGE);
#else
    (void)at;
    (void)bytes;
#endif
}

[[gnu::noinline]] void deepen_stack(std::size_t bytes) {
    constexpr std::size_t kPage = 4096;
    constexpr std::size_t kMost = std::size_t{1} << 20;
    char room[kMost];
    // From the top down, a byte of each page, through a pointer the
    // compiler must write through.
    volatile char* const page = room;
    const std::size_t depth = bytes < kMost ? bytes : kMost;
    for (std::size_t at = kMost; at > kMost - depth; at -= kPage) page[at - 1] = 0;
}

}  // namespace platform
