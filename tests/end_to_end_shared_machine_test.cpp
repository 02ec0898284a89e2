// Outputs in folders that other users of the machine share. Whatever another
// user plants beside the outputs, locks or links, a run writes only the files
// it made, keeps them from everyone else until they have the old files'
// permission bits and owner, follows only the links that the rule for sticky
// folders allows, and is never held up by someone else's lock. The other
// users are accounts that each test adds and removes again. (Linux, as root.)
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/expected_text.h"
#include "support/run_program.h"
#include "support/test_files.h"
#include "text/messages.h"

namespace {

namespace fs = std::filesystem;
using testing_support::filled;
using testing_support::message;
using testing_support::read_bytes;
using testing_support::ScratchDir;
using testing_support::write_bytes;

const std::string kExample = "100 *1\r\n0 *2\r\n50 *2\r\n0 *3\r\n300 *4\r\n200 *4\r\n";
const std::string kExampleZeroList = "*3\r\n";
const std::string kExampleReport = testing_support::report(
    {.people = 4, .others = 3, .top_person = 4, .top = 500, .single_person = 4, .single = 300, .total = 650});
const std::string kCompleted = testing_support::crlf(text::kCompleted.shift_jis);

struct Account {
    std::string name;
    uid_t uid = 0;
    gid_t gid = 0;
};
const Account kRoot{"root", 0, 0};

// Makes this process `who` for good (root stays root). In a child only.
bool become(const Account& who) {
    if (who.uid == 0) return true;
    gid_t groups[] = {who.gid};
    return setgroups(1, groups) == 0 && setgid(who.gid) == 0 && setuid(who.uid) == 0;
}

// Runs `work` in a child process that is `who`; its result is the child's
// exit status (126 where the child could not become `who`).
int as_user(const Account& who, const std::function<int()>& work) {
    pid_t pid = fork();
    if (pid == 0) {
        if (!become(who)) _exit(126);
        _exit(work());
    }
    int wait_status = 0;
    waitpid(pid, &wait_status, 0);
    return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
}

// Runs a command with its output thrown away; its exit status, or -1.
int run_quietly(std::vector<std::string> command) {
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (std::string& arg : command) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_RDWR);
        if (null < 0 || dup2(null, 1) < 0 || dup2(null, 2) < 0) _exit(127);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int wait_status = 0;
    if (pid < 0 || waitpid(pid, &wait_status, 0) != pid || !WIFEXITED(wait_status)) return -1;
    return WEXITSTATUS(wait_status);
}

// useradd and userdel fail at once, rather than wait, while another of them
// holds the password files: the tests run side by side, so they try again.
bool add_user(const std::string& prefix, Account* account) {
    std::random_device device;
    for (int tries = 0; tries < 50; ++tries) {
        std::string name = prefix + std::to_string(device() % 100000000);
        if (run_quietly({"useradd", "-M", "-N", "-s", "/usr/sbin/nologin", name}) == 0) {
            const passwd* entry = getpwnam(name.c_str());
            if (entry == nullptr) return false;
            *account = {name, entry->pw_uid, entry->pw_gid};
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

void remove_user(const std::string& name) {
    for (int tries = 0; tries < 50 && run_quietly({"userdel", name}) != 0; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// A seccomp filter that refuses O_TMPFILE as a file system without it does,
// so that a run has to make its new files under names of their own.
bool refuse_unnamed_files() {
#if defined(__x86_64__) || defined(__aarch64__)
#if defined(__x86_64__)
    constexpr unsigned kArch = AUDIT_ARCH_X86_64;
#else
    constexpr unsigned kArch = AUDIT_ARCH_AARCH64;
#endif
    // O_TMPFILE is its own bit and O_DIRECTORY's; the flags' low word.
    constexpr unsigned kTmpfileBit = O_TMPFILE & ~O_DIRECTORY;
    constexpr unsigned kFlags = offsetof(seccomp_data, args) + 2 * sizeof(__u64);
    sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kFlags),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, kTmpfileBit, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EOPNOTSUPP & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof code / sizeof code[0]), code};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) == 0;
#else
    return false;
#endif
}

// Whether the filter works here: O_TMPFILE refused, other opens as ever.
bool unnamed_files_can_be_refused() {
    static const bool works = as_user(kRoot, [] {
                                  // cppcheck-suppress knownConditionTrueFalse
                                  if (!refuse_unnamed_files()) return 1;
                                  int fd = open("/tmp", O_TMPFILE | O_RDWR, 0600);
                                  if (fd >= 0 || errno != EOPNOTSUPP) return 1;
                                  return open("/dev/null", O_RDONLY) >= 0 ? 0 : 1;
                              }) == 0;
    return works;
}

// How a run ended; `hung` where it had to be killed at the time limit.
struct Ended {
    int status = -1;
    int signal = 0;
    bool hung = false;
    std::string output;
    std::string errors;
};

Ended wait_at_most(pid_t pid, std::chrono::seconds limit) {
    Ended e;
    auto deadline = std::chrono::steady_clock::now() + limit;
    int wait_status = 0;
    while (waitpid(pid, &wait_status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            e.hung = true;
            kill(pid, SIGKILL);
            waitpid(pid, &wait_status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (WIFEXITED(wait_status)) e.status = WEXITSTATUS(wait_status);
    if (WIFSIGNALED(wait_status)) e.signal = WTERMSIG(wait_status);
    return e;
}

// The names in `dir`, so that a new file left behind shows.
std::set<std::string> names_in(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

// Everything about a file that a run must leave as it was: owner, mode, the
// file itself (inode, times of change) and its bytes, or a link's target.
std::string stand_of(const fs::path& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return "absent";
    std::string contents = S_ISLNK(st.st_mode) ? "-> " + fs::read_symlink(path).string() : read_bytes(path);
    char head[200];
    (void)std::snprintf(head, sizeof head, "uid %u gid %u mode %o inode %llu mtime %lld.%09ld ctime %lld.%09ld: ",
                        static_cast<unsigned>(st.st_uid), static_cast<unsigned>(st.st_gid),
                        static_cast<unsigned>(st.st_mode), static_cast<unsigned long long>(st.st_ino),
                        static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec,
                        static_cast<long long>(st.st_ctim.tv_sec), st.st_ctim.tv_nsec);
    return head + contents;
}

// Who owns a file, and its permission bits.
struct Owned {
    uid_t uid;
    gid_t gid;
    mode_t mode;
    bool operator==(const Owned&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Owned& o) {
    return out << "uid " << o.uid << " gid " << o.gid << " mode " << std::oct << o.mode << std::dec;
}
Owned owned(const fs::path& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return {static_cast<uid_t>(-1), static_cast<gid_t>(-1), 0};
    return {st.st_uid, st.st_gid, st.st_mode & 07777};
}

// A process of another user that holds a lock on a file or folder until the
// test ends it.
class LockHolder {
public:
    enum class Kind { flock_shared, flock_exclusive, fcntl_read, open_file_read };

    LockHolder(const Account& who, const fs::path& path, Kind kind) {
        int ready[2];
        if (pipe2(ready, O_CLOEXEC) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            char taken = become(who) && take(path, kind) ? 'y' : 'n';
            (void)write(ready[1], &taken, 1);
            for (;;) pause();
        }
        close(ready[1]);
        pollfd wait{ready[0], POLLIN, 0};
        char taken = 'n';
        if (poll(&wait, 1, 10000) == 1 && read(ready[0], &taken, 1) == 1) holding_ = taken == 'y';
        close(ready[0]);
    }
    ~LockHolder() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool holding() const { return holding_; }

private:
    static bool take(const fs::path& path, Kind kind) {
        int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) return false;
        struct flock range {};
        range.l_type = F_RDLCK;
        range.l_whence = SEEK_SET;
        switch (kind) {
            case Kind::flock_shared:
                return flock(fd, LOCK_SH | LOCK_NB) == 0;
            case Kind::flock_exclusive:
                return flock(fd, LOCK_EX | LOCK_NB) == 0;
            case Kind::fcntl_read:
                return fcntl(fd, F_SETLK, &range) == 0;
            case Kind::open_file_read:
                return fcntl(fd, F_OFD_SETLK, &range) == 0;
        }
        return false;
    }

    pid_t pid_ = -1;
    bool holding_ = false;
};

// How a run is started.
struct How {
    bool named_only = false;  // O_TMPFILE refused, as some file systems do
    mode_t umask = 022;
};

class SharedMachine : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "only root can add the other users these tests need";
        if (!add_user("tally-other-", &other_)) GTEST_SKIP() << "useradd could not add a user here";
        added_.push_back(other_.name);
        if (!add_user("tally-runner-", &runner_)) GTEST_SKIP() << "useradd could not add a second user here";
        added_.push_back(runner_.name);
        ASSERT_EQ(chmod(scratch_.path().c_str(), 0755), 0);
        if (as_user(other_, [&] { return access(scratch_.path().c_str(), X_OK) == 0 ? 0 : 1; }) != 0) {
            GTEST_SKIP() << "another user cannot reach " << scratch_.path() << ": a folder above it is closed";
        }
        // The program where the added users can run it.
        program_ = fs::absolute(testing_support::program_path());
        if (as_user(runner_, [&] { return access(program_.c_str(), X_OK) == 0 ? 0 : 1; }) != 0) {
            fs::path copy = scratch_ / "main";
            fs::copy_file(program_, copy);
            ASSERT_EQ(chmod(copy.c_str(), 0755), 0);
            program_ = copy;
        }
        // The runner's locks go in a cache folder of its own.
        cache_ = folder("runner-cache", 0700, runner_);
    }

    // Root, and the ordinary user.
    std::vector<const Account*> runners() const { return {&kRoot, &runner_}; }

    void TearDown() override {
        for (const std::string& name : added_) remove_user(name);
    }

    // A folder of the scratch folder's, with its owner, group and mode.
    fs::path folder(const std::string& name, mode_t mode, const Account& owner, gid_t group = gid_t(-1)) {
        fs::path path = scratch_ / name;
        fs::create_directory(path);
        EXPECT_EQ(chown(path.c_str(), owner.uid, group == gid_t(-1) ? owner.gid : group), 0);
        EXPECT_EQ(chmod(path.c_str(), mode), 0);
        return path;
    }

    // A file of `owner`'s holding `bytes`.
    static void file_of(const Account& owner, const fs::path& path, const std::string& bytes, mode_t mode) {
        write_bytes(path, bytes);
        EXPECT_EQ(chown(path.c_str(), owner.uid, owner.gid), 0);
        EXPECT_EQ(chmod(path.c_str(), mode), 0);
    }

    // A file that `who` makes, with the mode asked for whatever the umask.
    static void plant(const Account& who, const fs::path& path, const std::string& bytes, mode_t mode) {
        int made = as_user(who, [&] {
            umask(0);
            int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
            bool written = fd >= 0 && write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
            return written && close(fd) == 0 ? 0 : 1;
        });
        EXPECT_EQ(made, 0) << path;
    }

    static void plant_link(const Account& who, const fs::path& path, const fs::path& target) {
        EXPECT_EQ(as_user(who, [&] { return symlink(target.c_str(), path.c_str()) == 0 ? 0 : 1; }), 0) << path;
    }

    // Runs the program as `who` in `dir`, its standard output and error in
    // files outside the scratch folder, killed if it takes 20 seconds. The
    // added runner has its own cache folder for its locks.
    Ended run_main(const Account& who, const fs::path& dir, const std::vector<std::string>& args, How how = {}) {
        const fs::path out = streams_ / "out";
        const fs::path err = streams_ / "err";
        std::vector<std::string> copies = args;
        std::string program = program_.string();
        std::vector<char*> argv{program.data()};
        for (std::string& arg : copies) argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            int i = open("/dev/null", O_RDONLY);
            int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (i < 0 || o < 0 || e < 0 || dup2(i, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(127);
            if (who.uid != 0) {
                unsetenv("XDG_RUNTIME_DIR");
                setenv("XDG_CACHE_HOME", cache_.c_str(), 1);
                setenv("HOME", cache_.c_str(), 1);
            }
            umask(how.umask);
            if (!become(who) || chdir(dir.c_str()) != 0) _exit(127);
            // cppcheck-suppress knownConditionTrueFalse
            if (how.named_only && !refuse_unnamed_files()) _exit(127);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        Ended e = wait_at_most(pid, std::chrono::seconds(20));
        e.output = read_bytes(out);
        e.errors = read_bytes(err);
        return e;
    }

    ScratchDir scratch_;  // reachable by the added users
    ScratchDir streams_;  // root's alone
    std::vector<std::string> added_;
    Account other_;   // plants files and links, takes locks, peeks
    Account runner_;  // an ordinary user who runs the program
    fs::path program_;
    fs::path cache_;
};

// Names that another user could guess a run might use beside the outputs
// z.txt and r.txt.
const std::vector<std::string> kPlanted = {
    "r.txt.incomplete",
    "z.txt.incomplete",
    ".tally-0000000000000000",
    ".tally-0123456789abcdef",
    ".tally-ffffffffffffffff",
    "r.txt.tmp",
    ".r.txt.swp",
    "r.txt~",
    "z.txt.new",
    ".tally-lock",
};

// Another user's files beside the outputs, in the two kinds of folder where
// others may add names: a sticky one that everyone may write (as /tmp is),
// and one of a group (set-group-ID, owned by root, the other user's group).
// Root and an ordinary user run with a umask of 0, the new files made with
// no name and under names of their own: the outputs are the runner's, with
// the old mode and group, and every planted file, or link to a file of the
// runner's, stands as it was.
TEST_F(SharedMachine, FilesAnotherUserPlantsBesideTheOutputsAreLeftAlone) {
    struct Place {
        const char* what;
        mode_t mode;
        bool group_folder;
    };
    const Place places[] = {{"a sticky folder everyone may write", 01777, false},
                            {"a folder of a group, set-group-ID", 02775, true}};
    std::vector<bool> ways = {false};
    if (unnamed_files_can_be_refused()) ways.push_back(true);
    int round = 0;
    for (const Place& place : places) {
        for (const Account* who : runners()) {
            for (bool named_only : ways) {
                SCOPED_TRACE(std::string(place.what) + ", run by " + who->name +
                             (named_only ? ", no file without a name" : ""));
                const std::string tag = std::to_string(round++);
                fs::path dir = folder("shared-" + tag, place.mode, kRoot, place.group_folder ? other_.gid : 0);
                fs::path mine = folder("private-" + tag, 0700, *who);
                file_of(*who, mine / "precious", "the runner's own\n", 0600);
                file_of(*who, dir / "in.txt", kExample, 0600);
                file_of(*who, dir / "z.txt", "*77\r\n", 0600);
                file_of(*who, dir / "r.txt", "old report\r\n", 0600);
                for (const std::string& name : kPlanted) plant(other_, dir / name, "planted: " + name + "\n", 0666);
                plant_link(other_, dir / "r.txt.new", mine / "precious");
                std::vector<std::string> planted = kPlanted;
                planted.push_back("r.txt.new");
                std::vector<std::string> before;
                before.reserve(planted.size());
                for (const std::string& name : planted) before.push_back(stand_of(dir / name));
                const std::string precious = stand_of(mine / "precious");
                const std::set<std::string> names = names_in(dir);

                Ended e = run_main(*who, dir, {"in.txt", "z.txt", "r.txt"}, {.named_only = named_only, .umask = 0});
                EXPECT_EQ(e.status, 0) << e.errors;
                EXPECT_EQ(e.output, kCompleted);
                EXPECT_EQ(read_bytes(dir / "z.txt"), kExampleZeroList);
                EXPECT_EQ(read_bytes(dir / "r.txt"), kExampleReport);
                // In the group folder a new file would take the folder's group.
                EXPECT_EQ(owned(dir / "z.txt"), (Owned{who->uid, who->gid, 0600}));
                EXPECT_EQ(owned(dir / "r.txt"), (Owned{who->uid, who->gid, 0600}));
                for (std::size_t i = 0; i < planted.size(); ++i) {
                    EXPECT_EQ(stand_of(dir / planted[i]), before[i]) << planted[i];
                }
                EXPECT_EQ(stand_of(mine / "precious"), precious);
                EXPECT_EQ(names_in(dir), names);
            }
        }
    }
}

// Another user's locks, of every kind, on the outputs, on files planted
// beside them and on their folder: the run neither waits for them nor is
// refused. A run that waited would be killed at the time limit.
TEST_F(SharedMachine, LocksOfAnotherUserNeverHoldUpARun) {
    using Kind = LockHolder::Kind;
    struct Case {
        const char* what;
        const char* locked;  // "." for the folder
        Kind kind;
    };
    const Case cases[] = {
        {"a shared flock on the report", "r.txt", Kind::flock_shared},
        {"an exclusive flock on the report", "r.txt", Kind::flock_exclusive},
        {"an exclusive flock on the zero list", "z.txt", Kind::flock_exclusive},
        {"a read lock (fcntl) on the report", "r.txt", Kind::fcntl_read},
        {"an open file's read lock on the report", "r.txt", Kind::open_file_read},
        {"an exclusive flock on the folder", ".", Kind::flock_exclusive},
        {"a read lock (fcntl) on the folder", ".", Kind::fcntl_read},
        {"a flock on a planted r.txt.incomplete", "r.txt.incomplete", Kind::flock_exclusive},
        {"a read lock (fcntl) on a planted r.txt.incomplete", "r.txt.incomplete", Kind::fcntl_read},
        {"a flock on a planted name of the run's own form", ".tally-0123456789abcdef", Kind::flock_exclusive},
    };
    int round = 0;
    for (const Case& c : cases) {
        for (const Account* who : runners()) {
            SCOPED_TRACE(std::string(c.what) + ", run by " + who->name);
            fs::path dir = folder("shared-" + std::to_string(round++), 01777, kRoot);
            file_of(*who, dir / "in.txt", kExample, 0644);
            file_of(*who, dir / "z.txt", "*77\r\n", 0644);
            file_of(*who, dir / "r.txt", "old report\r\n", 0644);
            plant(other_, dir / "r.txt.incomplete", "planted\n", 0666);
            plant(other_, dir / ".tally-0123456789abcdef", "planted\n", 0666);
            const std::set<std::string> names = names_in(dir);
            LockHolder holder(other_, dir / c.locked, c.kind);
            ASSERT_TRUE(holder.holding()) << "the other user could not take the lock";

            Ended e = run_main(*who, dir, {"in.txt", "z.txt", "r.txt"});
            EXPECT_FALSE(e.hung) << "the run waited for another user's lock";
            EXPECT_EQ(e.status, 0) << e.errors;
            EXPECT_EQ(e.output, kCompleted);
            EXPECT_EQ(read_bytes(dir / "z.txt"), kExampleZeroList);
            EXPECT_EQ(read_bytes(dir / "r.txt"), kExampleReport);
            EXPECT_EQ(read_bytes(dir / "r.txt.incomplete"), "planted\n");
            EXPECT_EQ(names_in(dir), names);
        }
    }
}

// Another user who, until told to stop, opens every name it sees in a
// folder and reads it through: what it could open, and how often it looked.
class Peeker {
public:
    static constexpr char kPublic[] = "public.txt";  // the one file it may read

    Peeker(const Account& who, const fs::path& dir) {
        int stopping[2];
        int result[2];
        if (pipe2(stopping, O_CLOEXEC) != 0 || pipe2(result, O_CLOEXEC) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(stopping[1]);
            close(result[0]);
            _exit(become(who) ? peek(dir, stopping[0], result[1]) : 126);
        }
        close(stopping[0]);
        close(result[1]);
        stop_ = stopping[1];
        result_ = result[0];
        // One pass over the folder before the runs start.
        pollfd wait{result_, POLLIN, 0};
        char first = 0;
        started_ = poll(&wait, 1, 10000) == 1 && read(result_, &first, 1) == 1 && first == '.';
    }
    ~Peeker() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Peeker(const Peeker&) = delete;
    Peeker& operator=(const Peeker&) = delete;

    bool started() const { return started_; }

    // Stops it: "PASSES PUBLIC-READS" on the first line, then each name
    // other than kPublic that it could open, with the bytes it read.
    std::string stop() {
        close(stop_);
        std::string text;
        char buffer[4096];
        ssize_t got = 0;
        while ((got = read(result_, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
        close(result_);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return text;
    }

private:
    static int peek(const fs::path& dir, int told_to_stop, int result) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        long passes = 0;
        long public_reads = 0;
        int caught = 0;
        std::string seen;
        char buffer[65536];
        for (;;) {
            DIR* listing = opendir(dir.c_str());
            if (listing == nullptr) return 1;
            while (const dirent* entry = readdir(listing)) {
                std::string name = entry->d_name;
                if (name == "." || name == "..") continue;
                int fd = openat(dirfd(listing), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
                if (fd < 0) continue;
                long bytes = 0;
                ssize_t got = 0;
                while ((got = read(fd, buffer, sizeof buffer)) > 0) bytes += got;
                close(fd);
                if (name == kPublic) {
                    ++public_reads;
                } else if (caught++ < 20) {
                    seen += name + " (" + std::to_string(bytes) + " bytes)\n";
                }
            }
            closedir(listing);
            if (++passes == 1) (void)write(result, ".", 1);
            pollfd told{told_to_stop, POLLIN, 0};
            if (poll(&told, 1, 0) != 0 || std::chrono::steady_clock::now() > deadline) break;
        }
        std::string summary = std::to_string(passes) + " " + std::to_string(public_reads) + "\n" + seen;
        return write(result, summary.data(), summary.size()) == static_cast<ssize_t>(summary.size()) ? 0 : 1;
    }

    pid_t pid_ = -1;
    int stop_ = -1;
    int result_ = -1;
    bool started_ = false;
};

// Old outputs that only root may read, in a folder everyone may list: while
// root runs again and again (with a umask of 0, and a zero list of
// megabytes that takes a while to write), another user opening every name
// it sees never opens one of them, nor a new file before its name.
TEST_F(SharedMachine, AnotherUserNeverReadsANewOutputWhileItIsWritten) {
    std::string input;
    for (int i = 1; i <= 200000; ++i) input += "0 *" + std::to_string(i) + "\n";
    const testing_support::ExpectedRun expected = testing_support::expected_run(input, "in.txt");
    fs::path dir = folder("listed", 0755, kRoot);
    file_of(kRoot, dir / "in.txt", input, 0600);
    file_of(kRoot, dir / "z.txt", "*77\r\n", 0600);
    file_of(kRoot, dir / "r.txt", "old report\r\n", 0600);
    file_of(kRoot, dir / Peeker::kPublic, "anyone may read this\n", 0644);

    std::vector<bool> ways = {false};
    if (unnamed_files_can_be_refused()) ways.push_back(true);
    Peeker peeker(other_, dir);
    ASSERT_TRUE(peeker.started());
    for (bool named_only : ways) {
        for (int run = 0; run < 50; ++run) {
            SCOPED_TRACE(std::string(named_only ? "no file without a name" : "files without names") + ", run " +
                         std::to_string(run));
            Ended e = run_main(kRoot, dir, {"in.txt", "z.txt", "r.txt"}, {.named_only = named_only, .umask = 0});
            ASSERT_EQ(e.status, 0) << e.errors;
        }
    }
    std::string seen = peeker.stop();
    char* end = nullptr;
    const long passes = std::strtol(seen.c_str(), &end, 10);
    const long public_reads = std::strtol(end, &end, 10);
    ASSERT_TRUE(end != seen.c_str() && (*end == '\n' || *end == '\0')) << seen;
    EXPECT_GT(passes, 1);
    EXPECT_EQ(public_reads, passes) << "the other user could not read even what it may: the test proves nothing";
    EXPECT_EQ(seen.substr(seen.find('\n') + 1), "") << "opened by another user";
    EXPECT_TRUE(read_bytes(dir / "z.txt") == expected.zero_list);
    EXPECT_EQ(read_bytes(dir / "r.txt"), expected.report);
    EXPECT_EQ(owned(dir / "z.txt"), (Owned{0, 0, 0600}));
    EXPECT_EQ(owned(dir / "r.txt"), (Owned{0, 0, 0600}));
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"in.txt", Peeker::kPublic, "r.txt", "z.txt"}));
}

// A link as the report's name is followed as the rule for sticky folders
// has it: in a sticky folder everyone may write, only a link of the
// runner's or of the folder's owner; in any other folder, any link.
TEST_F(SharedMachine, LinksInSharedFoldersAreFollowedOnlyByTheRule) {
    enum class Role { root, runner, other };
    struct Case {
        const char* what;
        mode_t mode;
        Role folder_owner;
        Role link_owner;
        Role runs;
        bool followed;
    };
    const Case cases[] = {
        {"another user's link, sticky folder", 01777, Role::root, Role::other, Role::root, false},
        {"another user's link, sticky folder, an ordinary runner", 01777, Role::root, Role::other, Role::runner, false},
        {"root's link in a sticky folder of another user's", 01777, Role::other, Role::root, Role::runner, false},
        {"the runner's own link, sticky folder", 01777, Role::root, Role::root, Role::root, true},
        {"the ordinary runner's own link, sticky folder", 01777, Role::root, Role::runner, Role::runner, true},
        {"the folder owner's link, sticky folder", 01777, Role::other, Role::other, Role::root, true},
        {"the folder owner's link, sticky folder, an ordinary runner", 01777, Role::root, Role::root, Role::runner,
         true},
        {"another user's link, sticky folder only a group may write", 03775, Role::root, Role::other, Role::root, true},
        {"another user's link, folder everyone may write, not sticky", 0777, Role::root, Role::other, Role::root, true},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto account = [&](Role role) -> const Account& {
            return role == Role::root ? kRoot : role == Role::runner ? runner_ : other_;
        };
        const Account& runs = account(c.runs);
        const std::string tag = std::to_string(round++);
        fs::path dir = folder("shared-" + tag, c.mode, account(c.folder_owner), other_.gid);
        fs::path mine = folder("private-" + tag, 0700, runs);
        file_of(runs, mine / "target", "precious\n", 0600);
        file_of(runs, dir / "in.txt", kExample, 0644);
        plant_link(account(c.link_owner), dir / "r2.txt", mine / "target");
        const std::string target = stand_of(mine / "target");
        const std::set<std::string> names = names_in(dir);

        Ended e = run_main(runs, dir, {"in.txt", "z.txt", "r2.txt"});
        ASSERT_FALSE(e.hung);
        EXPECT_EQ(fs::read_symlink(dir / "r2.txt"), mine / "target");
        if (c.followed) {
            EXPECT_EQ(e.status, 0) << e.errors;
            EXPECT_EQ(e.output, kCompleted);
            EXPECT_EQ(read_bytes(mine / "target"), kExampleReport);
            EXPECT_EQ(owned(mine / "target"), (Owned{runs.uid, runs.gid, 0600}));
            EXPECT_EQ(read_bytes(dir / "z.txt"), kExampleZeroList);
        } else {
            EXPECT_EQ(e.status, 1);
            EXPECT_EQ(e.output, message(text::kUncreatable.shift_jis, "r2.txt"));
            EXPECT_EQ(e.errors, filled(text::kReasonForeignLink.shift_jis, {"r2.txt"}));
            EXPECT_EQ(stand_of(mine / "target"), target);
            EXPECT_EQ(names_in(dir), names);
        }
    }
}

// A foreign link anywhere on the way is refused, whatever stands at its end
// and whichever output it is; --json names it too.
TEST_F(SharedMachine, AForeignLinkIsRefusedAtAnyStep) {
    fs::path dir = folder("sticky", 01777, kRoot);
    fs::path mine = folder("private", 0700, kRoot);
    file_of(kRoot, mine / "target", "precious\n", 0600);
    file_of(kRoot, dir / "in.txt", kExample, 0644);
    plant_link(other_, dir / "foreign", mine / "target");
    plant_link(other_, dir / "dangling", mine / "absent");
    ASSERT_EQ(symlink("foreign", (dir / "mine").c_str()), 0);  // root's own link to the other's
    const std::string target = stand_of(mine / "target");
    const std::set<std::string> names = names_in(dir);
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string refused;
        std::string output;  // where not the uncreatable message
    };
    const Case cases[] = {
        {"the report through root's own link to a foreign one", {"in.txt", "z.txt", "mine"}, "mine", ""},
        {"a foreign link to no file", {"in.txt", "z.txt", "dangling"}, "dangling", ""},
        {"a foreign link as the zero list", {"in.txt", "foreign", "r.txt"}, "foreign", ""},
        {"--json",
         {"--json", "in.txt", "z.txt", "foreign"},
         "foreign",
         "{\"status\":1,\"error\":\"foreign_link\",\"file\":\"foreign\"}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ended e = run_main(kRoot, dir, c.args);
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(e.output, c.output.empty() ? message(text::kUncreatable.shift_jis, c.refused) : c.output);
        EXPECT_EQ(e.errors, filled(text::kReasonForeignLink.shift_jis, {c.refused}));
        EXPECT_EQ(stand_of(mine / "target"), target);
        EXPECT_FALSE(fs::exists(mine / "absent"));
        EXPECT_EQ(names_in(dir), names);
        EXPECT_EQ(names_in(mine), (std::set<std::string>{"target"}));
    }
}

}  // namespace
