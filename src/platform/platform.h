// The few things that differ between POSIX and Windows: file names from the
// command line, opening, reading, writing and closing files, the standard
// streams, and telling whether two open files are one and the same file on
// disk.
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

// A file name as the command line gave it. `bytes` is the argument the C
// runtime handed to main(): messages show it byte for byte, as batch files
// expect. On Windows `wide` is the same argument taken from the UTF-16
// command line, which also spells names that the code page's bytes cannot
// (they hold '?' there); files are opened by it. Null where the system names
// files in bytes, or where it is not known.
struct FileName {
    const char* bytes = "";
    const wchar_t* wide = nullptr;
};

// Argument `index` (1 for the first after the program's name) of main()'s
// argument vector, as a file name.
FileName argument_name(int argc, char** argv, int index);

// Sets the standard streams up for byte-exact use (binary mode on Windows).
void prepare_standard_streams();

File standard_input();
File standard_output();

// Opens an existing file for reading.
bool open_input(const FileName& name, File* file);
bool open_input(const char* name, File* file);

// Opens a file for reading and writing, creating it when missing. Its
// contents are kept: empty_file() empties it once the caller has checked
// that it may.
bool open_output(const FileName& name, File* file);
bool open_output(const char* name, File* file);

bool empty_file(File file);

FileIdentity identify(File file);

bool same_file(const FileIdentity& a, const FileIdentity& b);

// Reads up to `size` bytes. Returns the count read, 0 at the end of the
// file, or -1 on a read error. Interrupted reads are retried.
std::ptrdiff_t read_some(File file, void* buffer, std::size_t size);

// Writes all `size` bytes; false when any of them could not be written.
bool write_all(File file, const void* data, std::size_t size);

bool close_file(File file);

}  // namespace platform
