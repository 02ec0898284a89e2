// The outputs on POSIX: how a run's new files come to be, take their names
// and are kept from everyone else meanwhile.
//
// - The new file of a replaced output is made in the folder of the file it
//   replaces, with no name (O_TMPFILE) where the system allows, else under a
//   name of its own, ".tally-" and 16 random hex digits, made with O_EXCL.
//   No one else can open it; it has the old file's permission bits, owner
//   and group before a byte is written.
// - A link that the output's name is is followed the way the kernel's rule
//   for links in sticky folders has it, whatever the machine's setting: in a
//   folder that everyone may add to, only a link of the user's own or of the
//   folder's owner. Folders are held open, so that what was found is what
//   is written, wherever the folder is moved meanwhile.
// - One run at a time writes an output: a lock file in a folder only this
//   user can reach, named by where the output lives.
// - The pair takes its names as one: each old file is kept (swapped under the
//   new file's own name) until both new files stand, and put back where a
//   later step fails.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>

#include "platform/platform.h"
#include "platform/posix_internal.h"

namespace platform {
namespace {

// The name of a new file or of a kept old one: this, then 16 hex digits.
constexpr char kOwnPrefix[] = ".tally-";
constexpr std::size_t kOwnNameSize = sizeof kOwnPrefix + 16;

// What a run holds for one output, from its finding to its placing. The
// fields the interruption handler reads are written before they are set.
struct OutputSlot {
    const char* name = nullptr;  // as given
    bool by_name = false;        // a name that no folder holds: opened by the name itself
    int folder = -1;             // the folder the file is or will be in, held open
    char leaf[NAME_MAX + 1] = {};
    FileIdentity folder_identity;
    bool existed = false;  // a file stood at `leaf` once the output was locked
    struct stat old {};    // ... and what it was
    // The new file, where it has a name: for the interruption to remove.
    char fresh[kOwnNameSize] = {};
    volatile sig_atomic_t fresh_named = 0;
    bool unnamed = false;  // the new file has no name yet (O_TMPFILE)
    // The lock of the output.
    char lock_name[48] = {};
    int lock = -1;
    volatile sig_atomic_t locked = 0;
};

OutputSlot slots[kOutputs];

// The folder of the locks, once found; -1 until then or where there is none.
volatile sig_atomic_t lock_folder = -1;

// The permission bits a new file gets, as open() would give them.
mode_t new_file_mode = 0666;

constexpr int kInterruptions[] = {SIGINT, SIGTERM, SIGHUP};

// Removes the output's new file where it has a name. Safe in a signal
// handler.
void remove_fresh(OutputSlot& slot) {
    if (slot.fresh_named != 0) (void)unlinkat(slot.folder, slot.fresh, 0);
    slot.fresh_named = 0;
}

// Removes what the run made that has a name: new files not placed, and the
// lock files. Safe in a signal handler.
void remove_own_files() {
    for (OutputSlot& slot : slots) {
        remove_fresh(slot);
        if (slot.locked != 0 && lock_folder >= 0) (void)unlinkat(lock_folder, slot.lock_name, 0);
        slot.locked = 0;
    }
}

// Removes the run's own files, then ends the program by the signal's
// default. The handler stays in place and holds every interruption while it
// runs: a second signal (timeout sends SIGTERM to the whole group) waits
// until the files are gone, then ends the program as the first would.
void on_interruption(int signal_number) {
    remove_own_files();
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    (void)sigaction(signal_number, &fallback, nullptr);
    sigset_t own;
    sigemptyset(&own);
    sigaddset(&own, signal_number);
    (void)pthread_sigmask(SIG_UNBLOCK, &own, nullptr);
    (void)raise(signal_number);
}

sigset_t interruptions_held() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal_number : kInterruptions) sigaddset(&held, signal_number);
    return held;
}

FileIdentity identity_of(const struct stat& st) {
    return {.comparable = true,
            .pipe = S_ISFIFO(st.st_mode),
            .volume = static_cast<std::uint64_t>(st.st_dev),
            .index = static_cast<std::uint64_t>(st.st_ino)};
}

bool same_inode(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Closes a descriptor, keeping the errno of the failure that made it go.
void close_keeping_errno(int fd) {
    int saved = errno;
    if (fd >= 0) (void)close(fd);
    errno = saved;
}

// 64 random bits, from the system where it gives them.
std::uint64_t random_bits() {
    std::uint64_t bits = 0;
    if (getrandom(&bits, sizeof bits, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof bits)) return bits;
    static std::uint64_t counter = 0;
    timespec now{};
    (void)clock_gettime(CLOCK_MONOTONIC, &now);
    bits = static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(getpid()) << 32) ^ ++counter;
    // splitmix64's finish, so that close seeds give far-apart names.
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9ULL;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBULL;
    return bits ^ (bits >> 31);
}

void make_own_name(char (&name)[kOwnNameSize]) {
    (void)std::snprintf(name, sizeof name, "%s%016llx", kOwnPrefix, static_cast<unsigned long long>(random_bits()));
}

// FNV-1a over bytes, for the lock's name.
std::uint64_t hash_bytes(std::uint64_t hash, const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * 0x100000001B3ULL;
    return hash;
}

// --- Following the name

enum class Walk { reached, failed, foreign_link };

// Splits `path` at its last slash: the folder part is opened (relative to
// `from`) into *folder, the rest copied into `leaf`. A path that ends in a
// slash names a folder.
bool open_parent(int from, const char* path, std::size_t length, int* folder, char (&leaf)[NAME_MAX + 1]) {
    std::size_t cut = length;
    while (cut > 0 && path[cut - 1] != '/') --cut;
    std::size_t leaf_length = length - cut;
    if (leaf_length == 0) {
        errno = EISDIR;
        return false;
    }
    if (leaf_length > NAME_MAX) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(leaf, path + cut, leaf_length);
    leaf[leaf_length] = '\0';
    char part[PATH_MAX];
    if (cut >= sizeof part) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(part, path, cut);
    part[cut] = '\0';
    *folder = openat(from, cut == 0 ? "." : part, O_PATH | O_DIRECTORY | O_CLOEXEC);
    return *folder >= 0;
}

// Whether the link `st` in the folder `folder_st` may be followed: not where
// everyone may add to the folder and its sticky bit keeps them from
// removing others' names, unless the link is the user's or the folder
// owner's.
bool may_follow(const struct stat& link, const struct stat& folder) {
    bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == geteuid() || link.st_uid == folder.st_uid;
}

// Follows the links of the name's last part, one at a time, each by the rule
// above, to the folder and the name in it that writing would reach; `*found`
// tells whether a file stands there, and `at` what it is.
Walk walk_to_file(const char* name, OutputSlot& slot, bool* found, struct stat* at) {
    if (!open_parent(AT_FDCWD, name, std::strlen(name), &slot.folder, slot.leaf)) return Walk::failed;
    for (int hops = 0; hops < 40; ++hops) {
        if (fstatat(slot.folder, slot.leaf, at, AT_SYMLINK_NOFOLLOW) != 0) {
            *found = false;
            return errno == ENOENT ? Walk::reached : Walk::failed;
        }
        *found = true;
        if (!S_ISLNK(at->st_mode)) return Walk::reached;
        struct stat folder {};
        if (fstat(slot.folder, &folder) != 0) return Walk::failed;
        if (!may_follow(*at, folder)) return Walk::foreign_link;
        char target[PATH_MAX];
        ssize_t length = readlinkat(slot.folder, slot.leaf, target, sizeof target);
        if (length < 0) return Walk::failed;
        if (length == 0 || static_cast<std::size_t>(length) >= sizeof target) {
            errno = length == 0 ? ENOENT : ENAMETOOLONG;
            return Walk::failed;
        }
        int next = -1;
        bool opened = open_parent(slot.folder, target, static_cast<std::size_t>(length), &next, slot.leaf);
        close_keeping_errno(slot.folder);
        slot.folder = next;
        if (!opened) return Walk::failed;
    }
    errno = ELOOP;
    return Walk::failed;
}

void reset_slot(OutputSlot& slot) {
    if (slot.folder >= 0) (void)close(slot.folder);
    slot.folder = -1;
    slot.leaf[0] = '\0';
    slot.by_name = false;
    slot.existed = false;
    slot.fresh_named = 0;
    slot.unnamed = false;
    slot.lock = -1;
    slot.locked = 0;
}

// --- The lock

// Whether a folder may hold this user's locks: the user's own, a folder
// indeed, and no one else may add to it or take names from it.
bool private_folder(int fd) {
    struct stat st {};
    return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 022) == 0;
}

// Opens `path` as a folder for the locks if it is a private one.
int open_private(int from, const char* path) {
    int fd = openat(from, path, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && !private_folder(fd)) {
        (void)close(fd);
        errno = EACCES;
        return -1;
    }
    return fd;
}

// A folder of the program's for the locks inside `base`, made where it is
// missing.
int open_own_folder(const char* base, const char* name) {
    (void)mkdir(base, 0700);
    int parent = open(base, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return -1;
    (void)mkdirat(parent, name, 0700);
    int fd = open_private(parent, name);
    close_keeping_errno(parent);
    return fd;
}

// The first private folder of these: the user's runtime folder, where the
// system makes one (it is the user's alone, and goes at logout); a folder of
// the program's in the user's cache; one of the user's own in $TMPDIR or
// /tmp, which serves only while no one else has taken its name.
int find_lock_folder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') {
        int fd = open_private(AT_FDCWD, runtime);
        if (fd >= 0) return fd;
    }
    char cache[PATH_MAX];
    const char* given = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    int written = -1;
    if (given != nullptr && given[0] == '/') {
        written = std::snprintf(cache, sizeof cache, "%s", given);
    } else if (home != nullptr && home[0] == '/') {
        written = std::snprintf(cache, sizeof cache, "%s/.cache", home);
    }
    if (written > 0 && static_cast<std::size_t>(written) < sizeof cache) {
        int fd = open_own_folder(cache, "contribution-tally");
        if (fd >= 0) return fd;
    }
    char own[64];
    (void)std::snprintf(own, sizeof own, "contribution-tally-%lu", static_cast<unsigned long>(geteuid()));
    const char* temporary = std::getenv("TMPDIR");
    return open_own_folder(temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp", own);
}

// Takes the lock named `key` for `slot`.
OutputStart take_lock(OutputSlot& slot, std::uint64_t key) {
    if (lock_folder < 0) {
        int found = find_lock_folder();
        if (found < 0) return OutputStart::no_lock;
        lock_folder = found;
    }
    (void)std::snprintf(slot.lock_name, sizeof slot.lock_name, "contribution-tally-%016llx.lock",
                        static_cast<unsigned long long>(key));
    for (int tries = 0; tries < 8; ++tries) {
        int fd = openat(lock_folder, slot.lock_name, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return OutputStart::no_lock;
        struct stat opened {};
        if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_uid != geteuid()) {
            close_keeping_errno(fd);
            return OutputStart::no_lock;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            bool busy = errno == EWOULDBLOCK;
            close_keeping_errno(fd);
            return busy ? OutputStart::busy : OutputStart::no_lock;
        }
        // The run that held it may have removed it as it let go: then the lock
        // is on a file no one else will find.
        struct stat named {};
        if (fstatat(lock_folder, slot.lock_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && same_inode(named, opened)) {
            slot.lock = fd;
            slot.locked = 1;
            return OutputStart::started;
        }
        (void)close(fd);
    }
    errno = EBUSY;
    return OutputStart::failed;
}

// Removes the lock file while holding it, then lets go.
void give_up_lock(OutputSlot& slot) {
    if (slot.lock < 0) return;
    if (slot.locked != 0) (void)unlinkat(lock_folder, slot.lock_name, 0);
    slot.locked = 0;
    (void)close(slot.lock);
    slot.lock = -1;
}

// An output is known by the folder it is in and its name there, which stay
// what they are while its file is replaced; a file written in place, by the
// file itself.
std::uint64_t lock_key(const Output& output, const OutputSlot& slot) {
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    const FileIdentity& where = output.way == OutputWay::replaced ? slot.folder_identity : output.identity;
    hash = hash_bytes(hash, &where.volume, sizeof where.volume);
    hash = hash_bytes(hash, &where.index, sizeof where.index);
    if (output.way == OutputWay::replaced) hash = hash_bytes(hash, slot.leaf, std::strlen(slot.leaf) + 1);
    return hash;
}

// --- The new file

// Where a descriptor of this process can be linked from by path.
void descriptor_path(int fd, char (&path)[32]) { (void)std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd); }

// A new file with no name in the output's folder, which can be given one
// later; -1 where the system or the folder cannot do that.
int open_unnamed(const OutputSlot& slot) {
#ifdef O_TMPFILE
    int fd = openat(slot.folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    char path[32];
    descriptor_path(fd, path);
    struct stat st {};
    if (stat(path, &st) == 0) return fd;
    (void)close(fd);
#endif
    (void)slot;
    return -1;
}

// A new file under a name of its own, made here and now by this run.
int open_named(OutputSlot& slot) {
    for (int tries = 0; tries < 16; ++tries) {
        make_own_name(slot.fresh);
        int fd = openat(slot.folder, slot.fresh, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            slot.fresh_named = 1;
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

// Owner, group and permission bits: the old file's, as far as this process
// may set them, or a new file's. The file is the run's alone (0600) until
// then.
void set_attributes(int fd, const OutputSlot& slot) {
    if (!slot.existed) {
        (void)fchmod(fd, new_file_mode);
        return;
    }
    if (fchown(fd, slot.old.st_uid, slot.old.st_gid) != 0) (void)fchown(fd, static_cast<uid_t>(-1), slot.old.st_gid);
    (void)fchmod(fd, slot.old.st_mode & 07777);
}

// Gives an unnamed new file a name of its own beside the output.
bool name_unnamed(OutputSlot& slot, int fd) {
    char path[32];
    descriptor_path(fd, path);
    for (int tries = 0; tries < 16; ++tries) {
        make_own_name(slot.fresh);
        slot.fresh_named = 1;
        if (linkat(AT_FDCWD, path, slot.folder, slot.fresh, AT_SYMLINK_FOLLOW) == 0) return true;
        int error = errno;
        if (error == ENOENT && linkat(fd, "", slot.folder, slot.fresh, AT_EMPTY_PATH) == 0) return true;
        slot.fresh_named = 0;
        errno = error;
        if (error != EEXIST) return false;
    }
    return false;
}

// --- Putting in place

// How an output took its name, for its undoing.
enum class Placed {
    not_yet,
    swapped,    // the old file now has the new file's own name
    new_name,   // no file had the name before
    backed_up,  // the old file has a second name, `backup`
    replaced,   // the old file is gone: nothing to undo with
};

struct Placing {
    Placed how = Placed::not_yet;
    char backup[kOwnNameSize] = {};
};

bool rename_with(int folder, const char* from, const char* to, unsigned flags) {
    return renameat2(folder, from, folder, to, flags) == 0;
}

// Gives the new file the output's name, keeping the old one to undo with.
bool take_name(OutputSlot& slot, Placing& placing) {
    if (rename_with(slot.folder, slot.fresh, slot.leaf, RENAME_EXCHANGE)) {
        placing.how = Placed::swapped;
        return true;
    }
    if (errno == ENOENT) {
        // No file of that name: none is made meanwhile, or it is swapped.
        if (rename_with(slot.folder, slot.fresh, slot.leaf, RENAME_NOREPLACE)) {
            placing.how = Placed::new_name;
            slot.fresh_named = 0;
            return true;
        }
        if (errno == EEXIST) return take_name(slot, placing);
    }
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the swap: the old file gets a second name first.
    for (int tries = 0; tries < 16; ++tries) {
        make_own_name(placing.backup);
        if (linkat(slot.folder, slot.leaf, slot.folder, placing.backup, 0) == 0) {
            placing.how = Placed::backed_up;
            break;
        }
        if (errno == ENOENT) {
            placing.how = Placed::new_name;
            break;
        }
        if (errno != EEXIST) {
            placing.how = Placed::replaced;
            break;
        }
    }
    if (renameat(slot.folder, slot.fresh, slot.folder, slot.leaf) != 0) {
        int error = errno;
        if (placing.how == Placed::backed_up) (void)unlinkat(slot.folder, placing.backup, 0);
        placing.how = Placed::not_yet;
        errno = error;
        return false;
    }
    slot.fresh_named = 0;
    if (placing.how == Placed::not_yet) placing.how = Placed::replaced;
    return true;
}

// Puts the old file back under the output's name.
void undo_name(OutputSlot& slot, const Placing& placing, int fd) {
    switch (placing.how) {
        case Placed::swapped:
            if (rename_with(slot.folder, slot.fresh, slot.leaf, RENAME_EXCHANGE))
                (void)unlinkat(slot.folder, slot.fresh, 0);
            break;
        case Placed::new_name: {
            // Only the file this run put there goes.
            struct stat named {};
            struct stat ours {};
            if (fstatat(slot.folder, slot.leaf, &named, AT_SYMLINK_NOFOLLOW) == 0 && fstat(fd, &ours) == 0 &&
                same_inode(named, ours)) {
                (void)unlinkat(slot.folder, slot.leaf, 0);
            }
            break;
        }
        case Placed::backed_up:
            (void)renameat(slot.folder, placing.backup, slot.folder, slot.leaf);
            break;
        case Placed::replaced:
        case Placed::not_yet:
            break;
    }
}

// The old file that was kept to undo with goes, once every output stands.
void drop_kept(OutputSlot& slot, const Placing& placing) {
    if (placing.how == Placed::swapped) (void)unlinkat(slot.folder, slot.fresh, 0);
    if (placing.how == Placed::backed_up) (void)unlinkat(slot.folder, placing.backup, 0);
    slot.fresh_named = 0;
}

void close_output(Output& output) {
    OutputSlot& slot = slots[output.slot];
    if (output.started && output.way != OutputWay::standard_stream) (void)close(fd_of(output.file));
    output.started = false;
    give_up_lock(slot);
    reset_slot(slot);
}

}  // namespace

void catch_interruptions() {
    mode_t mask = umask(0);
    (void)umask(mask);
    new_file_mode = 0666 & ~mask;
    for (int signal_number : kInterruptions) {
        struct sigaction current {};
        // A signal the caller ignores (nohup, a background job) stays ignored.
        if (sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = on_interruption;
        action.sa_mask = interruptions_held();
        (void)sigaction(signal_number, &action, nullptr);
    }
}

void hold_interrupts() {
    sigset_t held = interruptions_held();
    (void)pthread_sigmask(SIG_BLOCK, &held, nullptr);
}

void release_interrupts() {
    sigset_t held = interruptions_held();
    (void)pthread_sigmask(SIG_UNBLOCK, &held, nullptr);
}

FileIdentity identify(File file) {
    struct stat st {};
    if (fstat(fd_of(file), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode))) return {};
    return identity_of(st);
}

FileVersion file_version(File file) {
    struct stat st {};
    if (fstat(fd_of(file), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    auto nanoseconds = [](const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return {.known = true,
            .size = static_cast<std::int64_t>(st.st_size),
            .modified = nanoseconds(st.st_mtim),
            .changed = nanoseconds(st.st_ctim)};
}

bool same_version(const FileVersion& a, const FileVersion& b) {
    if (!a.known || !b.known) return a.known == b.known;
    return a.size == b.size && a.modified == b.modified && a.changed == b.changed;
}

OutputFound find_output(const FileName& name, int slot_index, Output* output) {
    *output = Output{};
    output->slot = slot_index;
    OutputSlot& slot = slots[slot_index];
    reset_slot(slot);
    slot.name = name.bytes;
    if (name.bytes[0] == '\0') {
        errno = ENOENT;
        return OutputFound::failed;
    }
    // What the name reaches as the system follows it: standard output's own
    // file (/dev/stdout, or the file it was redirected to) is written through
    // the descriptor that writes it.
    struct stat reached {};
    bool reaches = stat(name.bytes, &reached) == 0;
    if (reaches && S_ISDIR(reached.st_mode)) {
        errno = EISDIR;
        return OutputFound::failed;
    }
    if (reaches) {
        if (S_ISREG(reached.st_mode) || S_ISFIFO(reached.st_mode)) output->identity = identity_of(reached);
        for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
            struct stat stream {};
            if (fstat(fd, &stream) == 0 && same_inode(stream, reached)) {
                output->way = OutputWay::standard_stream;
                output->file = File{fd};
                return OutputFound::found;
            }
        }
    }
    bool found = false;
    struct stat at {};
    switch (walk_to_file(name.bytes, slot, &found, &at)) {
        case Walk::reached:
            break;
        case Walk::foreign_link:
            reset_slot(slot);
            return OutputFound::foreign_link;
        case Walk::failed:
            close_keeping_errno(slot.folder);
            slot.folder = -1;
            return OutputFound::failed;
    }
    struct stat folder {};
    if (fstat(slot.folder, &folder) != 0) return OutputFound::failed;
    slot.folder_identity = identity_of(folder);
    if (!found && reaches) {
        // A name the system reaches that no folder holds (a descriptor's
        // link to a pipe, say): written in place, as the system opens it.
        output->way = OutputWay::in_place;
        slot.by_name = true;
        return OutputFound::found;
    }
    if (found && S_ISDIR(at.st_mode)) {
        errno = EISDIR;
        return OutputFound::failed;
    }
    if (found && (S_ISREG(at.st_mode) || S_ISFIFO(at.st_mode))) output->identity = identity_of(at);
    if (found && (!S_ISREG(at.st_mode) || at.st_nlink > 1)) output->way = OutputWay::in_place;
    return OutputFound::found;
}

bool same_output(const Output& a, const Output& b) {
    if (a.identity.pipe || b.identity.pipe) return false;
    if (a.identity.comparable || b.identity.comparable) return same_file(a.identity, b.identity);
    if (a.way != OutputWay::replaced || b.way != OutputWay::replaced) return false;
    // Two names of files still to be made: one file if one name in one folder.
    const OutputSlot& x = slots[a.slot];
    const OutputSlot& y = slots[b.slot];
    return same_file(x.folder_identity, y.folder_identity) && std::strcmp(x.leaf, y.leaf) == 0;
}

OutputStart start_output(Output& output) {
    OutputSlot& slot = slots[output.slot];
    switch (output.way) {
        case OutputWay::standard_stream:
            output.started = true;
            return OutputStart::started;
        case OutputWay::in_place: {
            // Written only: a FIFO opened for reading too would be a reader of
            // its own pipe. It waits for a reader, as a shell's redirection does.
            int fd = slot.by_name ? open(slot.name, O_WRONLY | O_NOCTTY | O_CLOEXEC)
                                  : openat(slot.folder, slot.leaf, O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0) return OutputStart::failed;
            struct stat st {};
            if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
                output.identity = identity_of(st);
                OutputStart locked = take_lock(slot, lock_key(output, slot));
                if (locked != OutputStart::started) {
                    close_keeping_errno(fd);
                    return locked;
                }
            }
            output.file = File{fd};
            output.started = true;
            return OutputStart::started;
        }
        case OutputWay::replaced:
            break;
    }
    OutputStart locked = take_lock(slot, lock_key(output, slot));
    if (locked != OutputStart::started) return locked;
    // What stands under the name now, once no run of this user can change it.
    struct stat now {};
    bool exists = fstatat(slot.folder, slot.leaf, &now, AT_SYMLINK_NOFOLLOW) == 0;
    slot.existed = exists && S_ISREG(now.st_mode);
    if (slot.existed) slot.old = now;
    // An interruption waits until the new file is known to the handler.
    hold_interrupts();
    int fd = open_unnamed(slot);
    slot.unnamed = fd >= 0;
    if (fd < 0) fd = open_named(slot);
    int error = errno;
    release_interrupts();
    if (fd < 0) {
        errno = error;
        if ((error == EACCES || error == EPERM || error == EROFS) && slot.existed &&
            faccessat(slot.folder, slot.leaf, W_OK, AT_EACCESS) == 0) {
            // A file this user may write, in a folder it may not add to: the
            // file itself is written, as it always could be.
            give_up_lock(slot);
            output.way = OutputWay::in_place;
            return start_output(output);
        }
        give_up_lock(slot);
        errno = error;
        return OutputStart::failed;
    }
    set_attributes(fd, slot);
    output.file = File{fd};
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

int place_outputs(Output* const* outputs, int count) {
    hold_interrupts();
    Placing placing[kOutputs];
    int failed = -1;
    int error = 0;
    // The new files take their names, each old file kept until all have.
    for (int i = 0; i < count && failed < 0; ++i) {
        const Output& output = *outputs[i];
        if (!output.started || output.way != OutputWay::replaced) continue;
        OutputSlot& slot = slots[output.slot];
        bool named = !slot.unnamed || name_unnamed(slot, fd_of(output.file));
        if (!named || !take_name(slot, placing[i])) {
            failed = i;
            error = errno;
        }
    }
    // A file written in place is whole once it is closed.
    for (int i = 0; i < count && failed < 0; ++i) {
        Output& output = *outputs[i];
        if (!output.started || output.way != OutputWay::in_place) continue;
        output.started = false;
        if (close(fd_of(output.file)) != 0) {
            failed = i;
            error = errno;
        }
    }
    for (int i = count - 1; i >= 0; --i) {
        OutputSlot& slot = slots[outputs[i]->slot];
        if (failed >= 0) {
            undo_name(slot, placing[i], fd_of(outputs[i]->file));
            remove_fresh(slot);
        } else {
            drop_kept(slot, placing[i]);
        }
    }
    for (int i = 0; i < count; ++i) {
        Output& output = *outputs[i];
        close_output(output);
    }
    release_interrupts();
    errno = error;
    return failed;
}

void discard_output(Output& output) {
    if (output.slot < 0) return;
    OutputSlot& slot = slots[output.slot];
    hold_interrupts();
    remove_fresh(slot);
    close_output(output);
    release_interrupts();
}

}  // namespace platform
