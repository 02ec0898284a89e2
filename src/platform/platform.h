// The few things that differ between POSIX and Windows: file names from the
// command line, opening, reading, writing and closing files, the standard
// streams and what they are attached to, the system's own words for a
// failure, a clock, telling whether two open files are one and the same file
// on disk, and the threads that tally the segments of a large file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// An open file: a descriptor on POSIX, a HANDLE on Windows.
struct File {
    std::intptr_t handle = -1;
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

// The name the program goes by, for the help and the reasons that point to
// it: on POSIX the last part of the path it was started by ("main", or
// "contribution-tally" where it is installed); on Windows "main.exe", the
// name it has in the zip, whatever a batch file typed of it.
const char* program_name(int argc, char** argv);

// Sets the standard streams up for byte-exact use (binary mode on Windows).
// A standard descriptor that is closed is opened on the null device, so that
// no file of the run takes its place (standard input then counts as closed).
// An interruption (Ctrl+C, a closed window, a termination signal) removes the
// new files of the outputs before the program ends as interrupted.
void prepare_standard_streams();

File standard_input();
File standard_output();
File standard_error();

// Standard input as the run's input: false, with the system's code, when it
// was closed, cannot be read or is a folder.
bool open_standard_input(File* file);

// Which system the program runs on, for what a person is told about it (the
// help's pointer to the documents, where the lock is kept).
enum class System { posix, windows };

// What a name is given after to reach a file in the current folder (a file
// named "-", or one whose name begins with '-', which would read as an option).
#ifdef _WIN32
inline constexpr System kSystem = System::windows;
inline constexpr char kThisFolder[] = ".\\";
#else
inline constexpr System kSystem = System::posix;
inline constexpr char kThisFolder[] = "./";
#endif

// What a standard stream is attached to, as far as the choice of how to
// write text to it goes.
struct StreamTraits {
    bool terminal = false;          // a person reads it: a POSIX terminal or a Windows console
    bool console = false;           // a Windows console, which takes UTF-16 text through its own call
    bool shift_jis_locale = false;  // the user's locale names Shift_JIS (or code page 932) as its character set
    // Text for a person goes to it as UTF-8 wherever it leads: on POSIX,
    // unless the locale names Shift_JIS; on Windows, where a console takes
    // UTF-16 and anything else the ANSI code page's bytes, when that code
    // page is UTF-8 (the system-wide option "use Unicode UTF-8").
    bool utf8_locale = false;
    bool crlf_line_ends = false;  // the system's text ends its lines in CR LF (Windows)
};

StreamTraits stream_traits(File stream);

// Whether a locale name ("ja_JP.SJIS") or a character set name ("SHIFT_JIS",
// "CP932") means Shift_JIS, in any case and with or without '-' and '_'.
bool names_shift_jis(const char* name);

// Whether the user reads Japanese, by the language of the locale (LC_ALL,
// LC_MESSAGES, LANG) on POSIX, of the user interface on Windows.
bool user_reads_japanese();

// Writes UTF-8 text to a Windows console as UTF-16, so that it reads right
// whatever the console's code page; elsewhere the bytes as they are.
bool write_console(File console, const char* utf8, std::size_t size);

// A command-line name or a system message as UTF-8, for a person to read.
// The name's `wide` spelling where there is one (on Windows, the UTF-16
// command line, which spells names that the code page cannot); else its
// bytes in the platform's own narrow characters (bytes as given on POSIX,
// the ANSI code page on Windows). Returns `text.bytes` itself where that is
// already the UTF-8 text, else `buffer`, cut short if it is too small.
const char* native_as_utf8(const FileName& text, char* buffer, std::size_t size);

// What read_typed_character() returns for a pipe or a file.
inline constexpr int kNotTyped = -2;

// What read_typed_character() returns when Ctrl+C ends the wait.
inline constexpr int kInterrupted = -3;

// At a terminal or console: reads the line a person typed and returns its
// first character as a code point, decoded as the terminal or console
// encodes it, CRs passed over; -1 at the end of input or for a Ctrl-Z. The
// rest of the line is thrown away, so that it reaches no later reader (the
// shell). A character that cannot be decoded comes as 0xFFFD. Returns
// kNotTyped, having read nothing, from a pipe or a file.
// A Ctrl+C is never a key: where the read sees it (a Windows console ends
// the read, a terminal without signals or a console without processed input
// passes it as a character) the call returns kInterrupted; elsewhere it ends
// the program as it ends any other, by SIGINT on POSIX, with
// interrupted_status() on Windows, also where the console leaves the read
// waiting (Wine).
int read_typed_character(File input);

// The exit status of a program that a Ctrl+C ended: STATUS_CONTROL_C_EXIT on
// Windows (which cmd shows as -1073741510), 128 + SIGINT on POSIX.
int interrupted_status();

// The system's code for the last failure of a call on this thread (errno,
// GetLastError), and its own description of a code, in the platform's
// narrow characters, without a line end.
int last_error();
void describe_error(int code, char* buffer, std::size_t size);

// Whether a failure's code says that another program holds the file open, as
// Excel holds a workbook it shows: a sharing or lock violation on Windows;
// never on POSIX, where opening a file does not lock it.
bool held_by_another_program(int code);

// Milliseconds from some fixed point, never going back.
std::uint64_t monotonic_milliseconds();

// The size of a regular file on disk; -1 for anything else.
std::int64_t regular_file_size(File file);

// Where an open file lives: its volume and its ID there (device and inode on
// POSIX; on Windows the volume's serial number and the file's 128-bit ID,
// `index` its low half). Windows adds a second sign, for file systems whose
// IDs are not sure to be unique: a hash of the file's final path, its case
// folded, 0 where it is not known. Only regular files on disk and, on POSIX,
// pipes and FIFOs have either: devices and terminals are never "the same
// file" as anything.
struct FileIdentity {
    bool comparable = false;  // volume and ID are known
    bool pipe = false;        // a pipe or a FIFO
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    std::uint64_t index_high = 0;
    std::uint64_t final_path_hash = 0;
};

// What a regular file holds at one moment, as far as the system tells it
// cheaply: its size and the times its data and its record last changed.
// `known` is false for anything but a regular file.
struct FileVersion {
    bool known = false;
    std::int64_t size = 0;
    std::int64_t modified = 0;
    std::int64_t changed = 0;
};

FileVersion file_version(File file);

// Whether a file read from start to end was left alone meanwhile.
bool same_version(const FileVersion& a, const FileVersion& b);

// Opens an existing file for reading. A folder is refused.
bool open_input(const FileName& name, File* file);

FileIdentity identify(File file);

// One file when the volumes and IDs match, or when the final paths do.
bool same_file(const FileIdentity& a, const FileIdentity& b);

// How an output reaches the file its name names.
enum class OutputWay {
    // A regular file, or a name with no file yet: written as a new file that
    // no one else can open (no name at all where the system allows, else a
    // name of its own with a random part), which takes the output's name only
    // when the run has written it whole. A link stays a link: its target is
    // replaced.
    replaced,
    // Written into the file itself: a device, a FIFO, a file with more than
    // one name (so that every name shows the new contents).
    in_place,
    // The file standard output or standard error already writes: written
    // through that descriptor, as into a pipe.
    standard_stream,
};

// The most outputs a run has.
inline constexpr int kOutputs = 2;

// An output of a run, from its name to its place. The platform keeps what it
// needs to reach the place (the folder, the new file, the lock) in a slot of
// its own, so that an interruption can remove the new file at any time.
struct Output {
    OutputWay way = OutputWay::replaced;
    FileIdentity identity;  // of the file the name reaches now, if any
    File file;              // where the bytes go, once started
    int slot = -1;
    bool started = false;
};

// What find_output() came to.
enum class OutputFound {
    found,
    failed,  // the system's code says why
    // A link in a folder that every user may add to (sticky and writable by
    // all, as /tmp), made by someone other than this user and the folder's
    // owner: never followed, as the system's own rule for such links has it.
    foreign_link,
};

// Finds what the output `name` reaches, changing nothing; `slot` (0 to
// kOutputs - 1) is the output's own. A folder, an empty name or a name that
// cannot be followed fails, with the system's code.
OutputFound find_output(const FileName& name, int slot, Output* output);

// Whether two outputs found would write one and the same file. Two outputs
// into one pipe are not: they are written in turn, as before.
bool same_output(const Output& a, const Output& b);

// What start_output() came to.
enum class OutputStart {
    started,
    failed,  // the system's code says why
    busy,    // another run of this user is writing the output
    // The lock that keeps two runs apart could not be had: the user's own
    // private folder for it is missing or not the user's alone.
    no_lock,
};

// Makes an output ready to be written: the new file of a replaced output,
// with the old file's permissions (or those a new file gets) from the moment
// it exists; the file itself otherwise, which keeps its contents until
// empty_output(). The output is locked for the run, with a lock that only
// this user can take, so that a second run writing it meanwhile is refused:
// busy. A file that this run did not make is never written over or removed.
OutputStart start_output(Output& output);

// Empties an output written in place, once the run goes ahead; nothing to
// do for the other ways.
bool empty_output(const Output& output);

// Puts the outputs in place as one, an interruption waiting meanwhile: each
// new file takes its output's name, or, where a step fails, the steps done
// are undone, so that every name holds what it held before. Every output is
// closed and its lock given up. Returns -1 when all took their places, else
// the index of the output whose step failed, with the system's code.
int place_outputs(Output* const outputs[], int count);

// Removes a new file that is not placed, closes what the output holds and
// gives up its lock.
void discard_output(Output& output);

// Between hold_interrupts() and release_interrupts() an interruption waits.
void hold_interrupts();
void release_interrupts();

// Reads up to `size` bytes. Returns the count read, 0 at the end of the
// file, or -1 on a read error. Interrupted reads are retried.
std::ptrdiff_t read_some(File file, void* buffer, std::size_t size);

// Reads up to `size` bytes from `offset` on. Returns the count read, 0 at
// the end of the file, or -1 on a read error. On POSIX the file's own
// position stays where it was, and several threads may read one descriptor
// at once. On Windows the read leaves the handle's position after the bytes
// read, and the reads on one handle take turns: threads that read one file
// side by side each read through a handle of their own, from
// open_reader_of().
std::ptrdiff_t read_at(File file, void* buffer, std::size_t size, std::uint64_t offset);

// A file to read `file`'s bytes with read_at(), for one thread of several:
// on Windows a handle of its own on the same file, opened for reading and
// for reads in order, whose reads and position are its own (the handle
// itself where the system will not open another, as for a pipe); on
// POSIX `file` itself, as a descriptor takes positioned reads from several
// threads at once. Never fails: the worst is `file` itself.
File open_reader_of(File file);

// Closes what open_reader_of(file) gave, unless it was `file` itself, which
// stays open.
void close_reader_of(File reader, File file);

// Writes all `size` bytes; false when any of them could not be written.
bool write_all(File file, const void* data, std::size_t size);

bool close_file(File file);

// The cores this process may run on: its affinity (on Windows the
// processors of its affinity mask where that was narrowed, as by start
// /affinity, else every active processor). At least 1.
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

// Room of `bytes` bytes that reads as zeros and takes memory only where it
// is written, a system page at a time (with `large_pages`, in the system's
// large pages where it has them: fewer faults for a room written all over,
// but 2 MiB for the first byte written); nullptr when the system cannot set
// it aside. Given back with release_room().
void* zeroed_room(std::size_t bytes, bool large_pages);
// Room of `bytes` bytes set aside without memory or the system's promise of
// it: nothing in it may be read or written until commit_room() has made the
// stretch ready, which then reads as zeros and takes memory only where it is
// written. false when the system cannot promise the memory. (On POSIX
// systems, which promise nothing either way, every room is ready at once.)
void* reserved_room(std::size_t bytes);
bool commit_room(void* at, std::size_t bytes);
// Gives a room of either kind back.
void release_room(void* room, std::size_t bytes);
// Asks for the system's large pages for `bytes` bytes of a room from `at`
// on, where it has them and they take no privilege: fewer TLB misses where
// the room is read all over, but 2 MiB for the first byte written in each.
void ask_large_pages(void* at, std::size_t bytes);
// Gives the memory of `bytes` bytes of a room, from `at` (a page boundary)
// on, back to the system; they may still be written, and read as whatever
// is written there next (zeros or old bytes until then).
void discard_room(void* at, std::size_t bytes);

// Makes the calling thread's stack `bytes` deeper than where it stands
// now (at most 1 MiB), where the system gives a stack its memory only as it
// grows (the first thread on POSIX systems): so that its growing cannot
// fail later, once other threads have taken what a limit on the address
// space allows. (On Windows the pages come from a stack set aside whole.)
void deepen_stack(std::size_t bytes);

}  // namespace platform
