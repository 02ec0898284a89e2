#include "platform/platform.h"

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

int fd_of(File file) { return static_cast<int>(file.handle); }

File file_of(int fd) { return File{fd}; }

}  // namespace

namespace {

// Standard input was closed when the program started.
bool standard_input_closed = false;

// What an output needs of its paths, for the run and for an interruption.
struct OutputPaths {
    char target[PATH_MAX];                    // the file the name reaches, links followed
    char fresh[PATH_MAX + 16];                // the new file beside it
    FileIdentity folder;                      // the folder of `target`, for a name with no file yet
    volatile sig_atomic_t fresh_is_ours = 0;  // the new file is this run's, to be removed
};

OutputPaths output_paths[kOutputs];

// What the new file beside an output is called: the output's name and this.
constexpr char kFreshSuffix[] = ".incomplete";

// The permission bits a new file gets, as open() would give them.
mode_t new_file_mode = 0666;

void remove_fresh_files() {
    for (OutputPaths& paths : output_paths) {
        if (paths.fresh_is_ours != 0) (void)unlink(paths.fresh);
    }
}

// Removes the new files, then lets the signal do what it does by default (the
// handler was reset when it ran), so that the caller sees an interrupted run.
void on_interruption(int signal_number) {
    remove_fresh_files();
    (void)raise(signal_number);
}

constexpr int kInterruptions[] = {SIGINT, SIGTERM, SIGHUP};

void catch_interruptions() {
    for (int signal_number : kInterruptions) {
        struct sigaction current {};
        // A signal the caller ignores (nohup, a background job) stays ignored.
        if (sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = on_interruption;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        for (int other : kInterruptions) sigaddset(&action.sa_mask, other);
        (void)sigaction(signal_number, &action, nullptr);
    }
}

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
    mode_t mask = umask(0);
    (void)umask(mask);
    new_file_mode = 0666 & ~mask;
    catch_interruptions();
}

// File names are bytes here: the argument is the name.
FileName argument_name(int /*argc*/, char** argv, int index) { return {argv[index], nullptr}; }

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

namespace {

FileIdentity identity_of(const struct stat& st) {
    return {.comparable = true,
            .volume = static_cast<std::uint64_t>(st.st_dev),
            .index = static_cast<std::uint64_t>(st.st_ino)};
}

bool same_inode(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool copy_path(char* to, std::size_t size, const char* from, std::size_t length) {
    if (length >= size) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(to, from, length);
    to[length] = '\0';
    return true;
}

// The length of the folder part of `path`, its last slash included; 0 for a
// name in the current folder.
std::size_t folder_length(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash == nullptr ? 0 : static_cast<std::size_t>(slash - path) + 1;
}

// Follows the links of `name` to the file that writing it would reach (which
// need not exist), into `target`.
bool follow_links(const char* name, char* target) {
    if (!copy_path(target, PATH_MAX, name, std::strlen(name))) return false;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(target, &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        char link[PATH_MAX];
        ssize_t n = readlink(target, link, sizeof link - 1);
        if (n < 0) return false;
        char next[PATH_MAX];
        std::size_t folder = link[0] == '/' ? 0 : folder_length(target);
        if (folder + static_cast<std::size_t>(n) >= sizeof next) {
            errno = ENAMETOOLONG;
            return false;
        }
        std::memcpy(next, target, folder);
        std::memcpy(next + folder, link, static_cast<std::size_t>(n));
        next[folder + static_cast<std::size_t>(n)] = '\0';
        std::memcpy(target, next, folder + static_cast<std::size_t>(n) + 1);
    }
    errno = ELOOP;
    return false;
}

// The folder that holds `path`.
bool identify_folder(const char* path, FileIdentity* folder) {
    char name[PATH_MAX];
    std::size_t length = folder_length(path);
    if (length == 0) {
        name[0] = '.';
        name[1] = '\0';
    } else if (!copy_path(name, sizeof name, path, length)) {
        return false;
    }
    struct stat st {};
    if (stat(name, &st) != 0) return false;
    *folder = identity_of(st);
    return true;
}

const char* leaf_of(const char* path) { return path + folder_length(path); }

// Locks a regular file for this run; busy when another run holds it.
OutputStart lock_for_run(int fd) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return OutputStart::started;
    return errno == EWOULDBLOCK ? OutputStart::busy : OutputStart::failed;
}

// Opens the new file beside a replaced output and locks it. A file of that
// name left by a run that was killed outright is taken over; one that
// another run holds makes the output busy.
OutputStart open_fresh(OutputPaths& paths, int* fd_out) {
    for (int tries = 0; tries < 8; ++tries) {
        int fd = open(paths.fresh, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, new_file_mode);
        if (fd < 0) return OutputStart::failed;
        struct stat opened {};
        struct stat named {};
        OutputStart locked = fstat(fd, &opened) != 0 ? OutputStart::failed : OutputStart::started;
        if (locked == OutputStart::started && (!S_ISREG(opened.st_mode) || opened.st_nlink != 1)) {
            // Not a file this program leaves behind: never written over.
            errno = EEXIST;
            locked = OutputStart::failed;
        }
        if (locked == OutputStart::started) locked = lock_for_run(fd);
        if (locked != OutputStart::started) {
            int saved = errno;
            close(fd);
            errno = saved;
            return locked;
        }
        // The run that held it may have given it the output's name meanwhile.
        if (lstat(paths.fresh, &named) == 0 && same_inode(named, opened)) {
            paths.fresh_is_ours = 1;
            *fd_out = fd;
            return OutputStart::started;
        }
        close(fd);
    }
    errno = EBUSY;
    return OutputStart::failed;
}

// The new file takes over what the replaced one had: owner, group and
// permission bits, as far as this process may set them.
void keep_attributes(int fd, const char* target) {
    struct stat st {};
    if (stat(target, &st) != 0) {
        (void)fchmod(fd, new_file_mode);
        return;
    }
    if (fchown(fd, st.st_uid, st.st_gid) != 0) (void)fchown(fd, static_cast<uid_t>(-1), st.st_gid);
    (void)fchmod(fd, st.st_mode & 07777);
}

}  // namespace

FileIdentity identify(File file) {
    struct stat st {};
    if (fstat(fd_of(file), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return identity_of(st);
}

bool find_output(const FileName& name, int slot, Output* output) {
    *output = Output{};
    output->slot = slot;
    OutputPaths& paths = output_paths[slot];
    paths.fresh_is_ours = 0;
    struct stat st {};
    bool exists = stat(name.bytes, &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    if (exists) {
        // Standard output's own file (/dev/stdout, or the file it was
        // redirected to) is written through the descriptor that writes it.
        for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
            struct stat stream {};
            if (fstat(fd, &stream) == 0 && same_inode(stream, st)) {
                output->way = OutputWay::standard_stream;
                output->file = file_of(fd);
                if (S_ISREG(st.st_mode)) output->identity = identity_of(st);
                return true;
            }
        }
        if (S_ISREG(st.st_mode)) output->identity = identity_of(st);
        if (!S_ISREG(st.st_mode) || st.st_nlink > 1) {
            output->way = OutputWay::in_place;
            return copy_path(paths.target, sizeof paths.target, name.bytes, std::strlen(name.bytes));
        }
    }
    if (!follow_links(name.bytes, paths.target)) return false;
    std::size_t length = std::strlen(paths.target);
    if (!copy_path(paths.fresh, sizeof paths.fresh - sizeof kFreshSuffix, paths.target, length)) return false;
    std::memcpy(paths.fresh + length, kFreshSuffix, sizeof kFreshSuffix);
    // A name with no file yet is known by its folder and its last part.
    return exists || identify_folder(paths.target, &paths.folder);
}

bool same_output(const Output& a, const Output& b) {
    if (a.identity.comparable || b.identity.comparable) return same_file(a.identity, b.identity);
    if (a.way != OutputWay::replaced || b.way != OutputWay::replaced) return false;
    // Two names of files still to be made: one file if one name in one folder.
    const OutputPaths& x = output_paths[a.slot];
    const OutputPaths& y = output_paths[b.slot];
    return same_file(x.folder, y.folder) && std::strcmp(leaf_of(x.target), leaf_of(y.target)) == 0;
}

OutputStart start_output(Output& output) {
    OutputPaths& paths = output_paths[output.slot];
    int fd = -1;
    switch (output.way) {
        case OutputWay::standard_stream:
            output.started = true;
            return OutputStart::started;
        case OutputWay::in_place: {
            // Written only: a FIFO opened for reading too would be a reader of
            // its own pipe. It waits for a reader, as a shell's redirection does.
            fd = open(paths.target, O_WRONLY | O_NOCTTY | O_CLOEXEC);
            if (fd < 0) return OutputStart::failed;
            struct stat st {};
            if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
                OutputStart locked = lock_for_run(fd);
                if (locked != OutputStart::started) {
                    int saved = errno;
                    close(fd);
                    errno = saved;
                    return locked;
                }
            }
            break;
        }
        case OutputWay::replaced: {
            // An interruption waits until the new file is known to be this
            // run's, so that it never leaves one behind.
            hold_interrupts();
            OutputStart opened = open_fresh(paths, &fd);
            int open_error = errno;
            release_interrupts();
            errno = open_error;
            if (opened == OutputStart::failed && (errno == EACCES || errno == EPERM) &&
                access(paths.target, W_OK) == 0) {
                // A file this user may write, in a folder it may not add to: the
                // file itself is written, as it always could be.
                output.way = OutputWay::in_place;
                return start_output(output);
            }
            if (opened != OutputStart::started) return opened;
            if (ftruncate(fd, 0) != 0) {
                int saved = errno;
                output.file = file_of(fd);
                output.started = true;
                discard_output(output);
                errno = saved;
                return OutputStart::failed;
            }
            keep_attributes(fd, paths.target);
            break;
        }
    }
    output.file = file_of(fd);
    output.started = true;
    return OutputStart::started;
}

bool empty_output(const Output& output) {
    if (output.way != OutputWay::in_place) return true;
    struct stat st {};
    if (fstat(fd_of(output.file), &st) != 0) return false;
    // Devices and pipes cannot be truncated and need not be.
    if (!S_ISREG(st.st_mode)) return true;
    return ftruncate(fd_of(output.file), 0) == 0;
}

bool place_output(Output& output) {
    if (!output.started) return true;
    output.started = false;
    if (output.way == OutputWay::standard_stream) return true;
    bool placed = true;
    // The new file is renamed while it is still open, and so still locked:
    // a second run cannot take it over between the closing and the renaming.
    if (output.way == OutputWay::replaced) {
        OutputPaths& paths = output_paths[output.slot];
        placed = rename(paths.fresh, paths.target) == 0;
        if (!placed) {
            int saved = errno;
            (void)unlink(paths.fresh);
            errno = saved;
        }
        paths.fresh_is_ours = 0;
    }
    int saved = errno;
    bool closed = close_file(output.file);
    if (!placed) errno = saved;
    return placed && closed;
}

void discard_output(Output& output) {
    if (output.slot >= 0 && output.way == OutputWay::replaced) {
        OutputPaths& paths = output_paths[output.slot];
        if (paths.fresh_is_ours != 0) (void)unlink(paths.fresh);
        paths.fresh_is_ours = 0;
    }
    if (output.started && output.way != OutputWay::standard_stream) (void)close_file(output.file);
    output.started = false;
}

namespace {

sigset_t interruptions_held() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal_number : kInterruptions) sigaddset(&held, signal_number);
    return held;
}

}  // namespace

void hold_interrupts() {
    sigset_t held = interruptions_held();
    (void)pthread_sigmask(SIG_BLOCK, &held, nullptr);
}

void release_interrupts() {
    sigset_t held = interruptions_held();
    (void)pthread_sigmask(SIG_UNBLOCK, &held, nullptr);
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

}  // namespace platform
