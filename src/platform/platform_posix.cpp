#include "platform/platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

namespace platform {
namespace {

int fd_of(File file) { return static_cast<int>(file.handle); }

File file_of(int fd) { return File{fd}; }

}  // namespace

// A reader that went away must not kill the run: the exit status still has to
// say how the work went, and console output is never what the work is.
void prepare_standard_streams() { (void)signal(SIGPIPE, SIG_IGN); }

// File names are bytes here: the argument is the name.
FileName argument_name(int /*argc*/, char** argv, int index) { return {argv[index], nullptr}; }

File standard_input() { return file_of(STDIN_FILENO); }

File standard_output() { return file_of(STDOUT_FILENO); }

bool open_input(const FileName& name, File* file) {
    int fd = open(name.bytes, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    *file = file_of(fd);
    return true;
}

bool open_output(const FileName& name, File* file) {
    int fd = open(name.bytes, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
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

bool close_file(File file) { return close(fd_of(file)) == 0; }

}  // namespace platform
