#include "platform/platform.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace platform {
namespace {

int fd_of(File file) { return static_cast<int>(file.handle); }

File file_of(int fd) { return File{fd}; }

}  // namespace

// A reader that went away must not kill the run: the exit status still has to
// say how the work went, and console output is never what the work is.
void prepare_standard_streams() { (void)signal(SIGPIPE, SIG_IGN); }

File standard_input() { return file_of(STDIN_FILENO); }

File standard_output() { return file_of(STDOUT_FILENO); }

bool open_input(const char* name, File* file) {
    int fd = open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    *file = file_of(fd);
    return true;
}

bool open_output(const char* name, File* file) {
    int fd = open(name, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    *file = file_of(fd);
    return true;
}

bool empty_file(File file) {
    struct stat st {};
    if (fstat(fd_of(file), &st) != 0) return false;
    // Devices and pipes cannot be truncated and need not be.
    if (!S_ISREG(st.st_mode)) return true;
    return ftruncate(fd_of(file), 0) == 0;
}

FileIdentity identify(File file) {
    struct stat st {};
    if (fstat(fd_of(file), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return {true, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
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

bool regular_file_size(File file, std::uint64_t* size) {
    struct stat st {};
    if (fstat(fd_of(file), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    *size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

bool close_file(File file) { return close(fd_of(file)) == 0; }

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

}  // namespace platform
