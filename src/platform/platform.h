// The few things that differ between POSIX and Windows: opening, reading,
// writing and closing files, the standard streams, telling whether two open
// files are one and the same file on disk, and the threads that tally the
// segments of a large file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// An open file: a descriptor on POSIX, a HANDLE on Windows.
struct File {
    std::intptr_t handle = -1;
};

// Where an open file lives. Only regular files on disk are comparable:
// devices, pipes and terminals are never "the same file" as anything.
struct FileIdentity {
    bool comparable = false;
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
};

// Sets the standard streams up for byte-exact use (binary mode on Windows).
void prepare_standard_streams();

File standard_input();
File standard_output();

// Opens an existing file for reading.
bool open_input(const char* name, File* file);

// Opens a file for reading and writing, creating it when missing. Its
// contents are kept: empty_file() empties it once the caller has checked
// that it may.
bool open_output(const char* name, File* file);

bool empty_file(File file);

FileIdentity identify(File file);

bool same_file(const FileIdentity& a, const FileIdentity& b);

// Reads up to `size` bytes. Returns the count read, 0 at the end of the
// file, or -1 on a read error. Interrupted reads are retried.
std::ptrdiff_t read_some(File file, void* buffer, std::size_t size);

// Reads up to `size` bytes from `offset` on, leaving the file's own position
// alone (so several threads may read one file at once). Returns the count
// read, 0 at the end of the file, or -1 on a read error.
std::ptrdiff_t read_at(File file, void* buffer, std::size_t size, std::uint64_t offset);

// The size of a regular file on disk; false for pipes, terminals, devices,
// or when it cannot be told.
bool regular_file_size(File file, std::uint64_t* size);

// Writes all `size` bytes; false when any of them could not be written.
bool write_all(File file, const void* data, std::size_t size);

bool close_file(File file);

// The cores this process may run on: its affinity on Linux, the active
// processors on Windows. At least 1.
int available_cores();

// A thread running body(argument) until join_thread(). It must stay in
// place until then: a platform whose threads take one pointer gets this one.
struct Thread {
    void* handle = nullptr;
    void (*body)(void*) = nullptr;
    void* argument = nullptr;
};

bool start_thread(Thread* thread, void (*body)(void*), void* argument);

void join_thread(Thread thread);

// One lock with one condition, for the threads of a run to take turns: wait()
// gives the lock up until wake_all() is called, then takes it again.
struct Monitor {
    void* handle = nullptr;
};

bool open_monitor(Monitor* monitor);
void close_monitor(Monitor monitor);
void enter(Monitor monitor);
void leave(Monitor monitor);
void wait(Monitor monitor);
void wake_all(Monitor monitor);

}  // namespace platform
