// The Windows calls behind the reading of one file by several threads (the
// handles of its own that each reader reads through, and the count of cores
// the reading is shared out among), behind the outputs (their new files, the
// lock that keeps a second run out, and the pair put in place as one), and
// behind the check that the input stayed as it was.
#include <gtest/gtest.h>
#include <windows.h>

#include <aclapi.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/large_text.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;

using testing_support::first_difference;
using testing_support::InputFile;
using testing_support::ScratchDir;

// Bytes that differ from one offset to the next, so that a read from the
// wrong place shows.
std::string numbered_bytes(std::size_t size) {
    std::string bytes(size, '\0');
    std::uint32_t state = 1;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

std::string read_at(platform::File file, std::size_t size, std::uint64_t offset) {
    std::string got(size, '\0');
    std::ptrdiff_t n = platform::read_at(file, got.data(), size, offset);
    if (n < 0) return "(read error " + std::to_string(platform::last_error()) + ")";
    got.resize(static_cast<std::size_t>(n));
    return got;
}

// The next bytes from where the file stands.
std::string read_on(platform::File file, std::size_t size) {
    std::string got(size, '\0');
    std::ptrdiff_t n = platform::read_some(file, got.data(), size);
    if (n < 0) return "(read error " + std::to_string(platform::last_error()) + ")";
    got.resize(static_cast<std::size_t>(n));
    return got;
}

bool is_open(platform::File file) {
    DWORD flags = 0;
    return GetHandleInformation(reinterpret_cast<HANDLE>(file.handle), &flags) != 0;
}

constexpr std::size_t kFileSize = 3 * 65536 + 123;

struct Place {
    std::uint64_t offset;
    std::size_t size;
};

// The start, an odd place across a page, more than a block, the last bytes,
// a read cut short by the end, the end itself and beyond it.
constexpr Place kPlaces[] = {{0, 100},
                             {4095, 2},
                             {65536 + 7, 70000},
                             {kFileSize - 10, 10},
                             {kFileSize - 10, 4096},
                             {kFileSize, 16},
                             {kFileSize + 1000, 16}};

std::string bytes_at(const std::string& bytes, Place place) {
    return place.offset >= bytes.size() ? std::string() : bytes.substr(place.offset, place.size);
}

TEST(Readers, AReaderReadsTheSameBytesAsTheFile) {
    const std::string bytes = numbered_bytes(kFileSize);
    InputFile input(bytes);
    platform::File reader = platform::open_reader_of(input.file());
    ASSERT_NE(reader.handle, input.file().handle) << "a regular file gets a handle of its own";
    for (Place place : kPlaces) {
        SCOPED_TRACE("at " + std::to_string(place.offset) + ", " + std::to_string(place.size) + " bytes");
        const std::string expected = bytes_at(bytes, place);
        EXPECT_EQ(first_difference(expected, read_at(reader, place.size, place.offset)), "");
        EXPECT_EQ(first_difference(expected, read_at(input.file(), place.size, place.offset)), "");
    }
    platform::close_reader_of(reader, input.file());
}

// A positioned read on a handle moves that handle's position: the reader's
// reads must leave the file's position alone, and the file's reads the
// reader's.
TEST(Readers, AReaderKeepsItsOwnPosition) {
    const std::string bytes = numbered_bytes(kFileSize);
    InputFile input(bytes);
    platform::File reader = platform::open_reader_of(input.file());
    ASSERT_EQ(read_on(input.file(), 1000), bytes.substr(0, 1000));
    for (Place place : kPlaces) {
        SCOPED_TRACE("at " + std::to_string(place.offset) + ", " + std::to_string(place.size) + " bytes");
        EXPECT_EQ(first_difference(bytes_at(bytes, place), read_at(reader, place.size, place.offset)), "");
    }
    EXPECT_EQ(read_on(input.file(), 500), bytes.substr(1000, 500)) << "the file goes on where it stood";

    // A reader opened once the file has moved reads from where it is asked.
    platform::File later = platform::open_reader_of(input.file());
    EXPECT_EQ(read_at(later, 100, 0), bytes.substr(0, 100));
    EXPECT_EQ(read_on(input.file(), 10), bytes.substr(1500, 10));
    platform::close_reader_of(later, input.file());
    platform::close_reader_of(reader, input.file());
}

TEST(Readers, ClosingAReaderLeavesTheFileOpen) {
    const std::string bytes = numbered_bytes(kFileSize);
    InputFile input(bytes);
    platform::File first = platform::open_reader_of(input.file());
    platform::File second = platform::open_reader_of(input.file());
    ASSERT_NE(first.handle, second.handle) << "each reader gets a handle of its own";
    platform::close_reader_of(first, input.file());
    EXPECT_FALSE(is_open(first)) << "the reader's own handle is closed";
    EXPECT_TRUE(is_open(input.file()));
    EXPECT_EQ(read_at(input.file(), 100, 5000), bytes.substr(5000, 100));
    EXPECT_EQ(read_at(second, 100, 6000), bytes.substr(6000, 100)) << "the other reader reads on";
    platform::close_reader_of(second, input.file());
    EXPECT_FALSE(is_open(second));
    EXPECT_EQ(read_at(input.file(), 100, 0), bytes.substr(0, 100));
}

// Where no other handle can be opened on a file (Wine opens none on a pipe),
// the reader is the file itself, and closing it closes nothing.
TEST(Readers, AFileWithoutAReaderOfItsOwnStaysOpen) {
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    ASSERT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 0));
    const platform::File pipe{reinterpret_cast<std::intptr_t>(read_end)};
    platform::File reader = platform::open_reader_of(pipe);
    platform::close_reader_of(reader, pipe);
    ASSERT_TRUE(platform::write_all(platform::File{reinterpret_cast<std::intptr_t>(write_end)}, "abc", 3));
    EXPECT_EQ(read_on(pipe, 3), "abc");
    CloseHandle(write_end);
    CloseHandle(read_end);
}

TEST(Cores, AtLeastOneAndNoMoreThanTheSystemHas) {
    int cores = platform::available_cores();
    EXPECT_GE(cores, 1);
    EXPECT_LE(cores, static_cast<int>(GetActiveProcessorCount(ALL_PROCESSOR_GROUPS)));
}

// A process held to fewer processors than the system has (start /affinity)
// has fewer cores to share the reading among.
TEST(Cores, ANarrowedAffinityCounts) {
    HANDLE self = GetCurrentProcess();
    DWORD_PTR process_mask = 0;
    DWORD_PTR system_mask = 0;
    ASSERT_TRUE(GetProcessAffinityMask(self, &process_mask, &system_mask));
    if (std::popcount(static_cast<std::uint64_t>(process_mask)) < 2) GTEST_SKIP() << "one processor: none to take away";
    DWORD_PTR lowest = process_mask & (~process_mask + 1);
    DWORD_PTR two = process_mask & ~lowest;
    two = lowest | (two & (~two + 1));
    struct Case {
        DWORD_PTR mask;
        int cores;
    };
    for (Case narrowed : {Case{lowest, 1}, Case{two, 2}}) {
        ASSERT_TRUE(SetProcessAffinityMask(self, narrowed.mask));
        int cores = platform::available_cores();
        ASSERT_TRUE(SetProcessAffinityMask(self, process_mask));
        EXPECT_EQ(cores, narrowed.cores) << "mask " << narrowed.mask;
    }
}

// --- Outputs

using Files = std::map<std::string, std::string>;

// A name as the command line gives it, in both spellings.
struct Name {
    explicit Name(const fs::path& path) : bytes(path.string()), wide(path.wstring()) {}
    platform::FileName name() const { return {bytes.c_str(), wide.c_str()}; }
    std::string bytes;
    std::wstring wide;
};

// What a run's own file is called: ".tally-" and 16 lowercase hex digits.
bool is_own_name(const std::string& name) {
    const std::string prefix = ".tally-";
    return name.size() == prefix.size() + 16 && name.compare(0, prefix.size(), prefix) == 0 &&
           name.find_first_not_of("0123456789abcdef", prefix.size()) == std::string::npos;
}

// Files beside the outputs that look like a run's own, now and of old: no
// run writes, moves or removes them.
const Files kPlanted = {{".tally-0123456789abcdef", "planted"}, {"r.incomplete", "left by an older run"}};

void plant(const fs::path& dir) {
    for (const auto& [name, bytes] : kPlanted) testing_support::write_bytes(dir / name, bytes);
}

Files with_planted(Files files) {
    files.insert(kPlanted.begin(), kPlanted.end());
    return files;
}

// The new files of runs in `dir`: names of a run's own that were not planted.
std::vector<std::string> new_own_files(const fs::path& dir) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with(".tally-") && kPlanted.count(name) == 0) found.push_back(name);
    }
    return found;
}

bool write_text(const platform::Output& output, const std::string& text) {
    return platform::write_all(output.file, text.data(), text.size());
}

// Finds and starts the output `path` in `slot`.
platform::OutputStart find_and_start(const fs::path& path, int slot, platform::Output* output) {
    Name name(path);
    if (platform::find_output(name.name(), slot, output) != platform::OutputFound::found) {
        return platform::OutputStart::failed;
    }
    return platform::start_output(*output);
}

// A second run that writes `path` meanwhile, on a thread of its own (a lock
// is held by a thread, and one thread may take its own lock again): how its
// start came out. It then gives the output up.
platform::OutputStart start_in_second_run(const fs::path& path) {
    struct Run {
        fs::path path;
        platform::OutputStart start = platform::OutputStart::failed;
    } run{path};
    platform::Thread thread;
    auto body = [](void* argument) {
        Run& run = *static_cast<Run*>(argument);
        platform::Output output;
        run.start = find_and_start(run.path, 1, &output);
        platform::discard_output(output);
    };
    if (!platform::start_thread(&thread, body, &run)) return platform::OutputStart::failed;
    platform::join_thread(thread);
    return run.start;
}

// The new file of a replaced output has a name of the run's own, and no one
// else may open it; the old file stays as it was until the new one is put in
// place, or for good when the run gives it up.
TEST(Outputs, ANewFileIsTheRunsAloneUntilItIsPlaced) {
    for (bool old_report : {true, false}) {
        for (bool placed : {true, false}) {
            SCOPED_TRACE(std::string(old_report ? "over an old report" : "where there was none") +
                         (placed ? ", placed" : ", given up"));
            ScratchDir dir;
            plant(dir.path());
            if (old_report) testing_support::write_bytes(dir / "r", "old report");
            platform::Output output;
            ASSERT_EQ(find_and_start(dir / "r", 0, &output), platform::OutputStart::started);
            EXPECT_EQ(output.way, platform::OutputWay::replaced);
            std::vector<std::string> fresh = new_own_files(dir.path());
            ASSERT_EQ(fresh.size(), 1u);
            EXPECT_TRUE(is_own_name(fresh[0])) << fresh[0];
            HANDLE other = CreateFileW((dir / fresh[0]).c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
            DWORD error = GetLastError();
            if (other != INVALID_HANDLE_VALUE) CloseHandle(other);
            EXPECT_EQ(other, INVALID_HANDLE_VALUE) << "another program opened the new file";
            EXPECT_EQ(error, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
            ASSERT_TRUE(write_text(output, "new report"));
            if (old_report) {
                EXPECT_EQ(testing_support::read_bytes(dir / "r"), "old report");
            }
            Files after;
            if (placed) {
                platform::Output* outputs[] = {&output};
                EXPECT_EQ(platform::place_outputs(outputs, 1), -1);
                after["r"] = "new report";
            } else {
                platform::discard_output(output);
                if (old_report) after["r"] = "old report";
            }
            EXPECT_EQ(testing_support::snapshot(dir.path()), with_planted(after));
        }
    }
}

// A file's access rules as the system reads them back, and whether they are
// its own alone (none inherited from its folder); "" where they cannot be read.
std::string access_rules(const fs::path& path, bool* own_only) {
    HANDLE h = CreateFileW(path.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "";
    PACL rules = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    std::string bytes;
    if (GetSecurityInfo(h, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &rules, nullptr, &descriptor) ==
        ERROR_SUCCESS) {
        if (rules != nullptr) bytes.assign(reinterpret_cast<const char*>(rules), rules->AclSize);
        SECURITY_DESCRIPTOR_CONTROL control = 0;
        DWORD revision = 0;
        *own_only = GetSecurityDescriptorControl(descriptor, &control, &revision) && (control & SE_DACL_PROTECTED);
        LocalFree(descriptor);
    }
    CloseHandle(h);
    return bytes;
}

// Rules of the report's own that let this user alone in.
bool let_this_user_alone_in(const fs::path& path) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    alignas(TOKEN_USER) char user[256];
    DWORD size = 0;
    bool known = GetTokenInformation(token, TokenUser, user, sizeof user, &size);
    CloseHandle(token);
    if (!known) return false;
    PSID sid = reinterpret_cast<TOKEN_USER*>(user)->User.Sid;
    alignas(ACL) char room[256];
    auto* rules = reinterpret_cast<PACL>(room);
    if (!InitializeAcl(rules, sizeof room, ACL_REVISION) ||
        !AddAccessAllowedAce(rules, ACL_REVISION, FILE_ALL_ACCESS, sid)) {
        return false;
    }
    std::wstring name = path.wstring();
    return SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                                 DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                 rules, nullptr) == ERROR_SUCCESS;
}

// The new file has the old one's attributes before a byte is written: those
// of a system file here (Wine shows every name that starts with a dot as
// hidden, the new file's too).
TEST(Outputs, ANewFileHasTheOldFilesAttributes) {
    ScratchDir dir;
    testing_support::write_bytes(dir / "r", "old report");
    ASSERT_TRUE(SetFileAttributesW((dir / "r").c_str(), FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE));
    platform::Output output;
    ASSERT_EQ(find_and_start(dir / "r", 0, &output), platform::OutputStart::started);
    std::vector<std::string> fresh = new_own_files(dir.path());
    ASSERT_EQ(fresh.size(), 1u);
    DWORD attributes = GetFileAttributesW((dir / fresh[0]).c_str());
    platform::discard_output(output);
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(attributes & FILE_ATTRIBUTE_SYSTEM, 0u);
}

// ... and its access rules: here rules of the report's own (none inherited
// from its folder) that let this user alone in. (Where the file system keeps
// no rules of a file's own, as under Wine, there is nothing to carry over.)
TEST(Outputs, ANewFileHasTheOldFilesAccessRules) {
    ScratchDir dir;
    testing_support::write_bytes(dir / "r", "old report");
    ASSERT_TRUE(let_this_user_alone_in(dir / "r"));
    bool old_own_only = false;
    const std::string old_rules = access_rules(dir / "r", &old_own_only);
    if (old_rules.empty() || !old_own_only) GTEST_SKIP() << "the file system keeps no rules of a file's own";
    platform::Output output;
    ASSERT_EQ(find_and_start(dir / "r", 0, &output), platform::OutputStart::started);
    std::vector<std::string> fresh = new_own_files(dir.path());
    ASSERT_EQ(fresh.size(), 1u);
    bool own_only = false;
    std::string rules = access_rules(dir / fresh[0], &own_only);
    platform::discard_output(output);
    EXPECT_EQ(rules, old_rules);
    EXPECT_TRUE(own_only);
}

// What is done to the report's place once both outputs have started.
enum class InTheWay {
    nothing,
    report_held,     // a program opens the old report without letting it be replaced
    folder_at_name,  // a folder is made where the report would go
    folder_moved,    // the report's folder is moved away, with the report's new file in it
};

struct PairCase {
    const char* what;
    InTheWay in_the_way;
    bool old_report;
    DWORD error;  // of the report's step; ERROR_SUCCESS where the pair is placed
};

// A zero list in folder a and a report in folder b, put in place as a pair:
// where the report cannot take its name, the zero list that took its own
// gets its old file back, the new files go, and the files planted beside
// them stay as they were.
void place_pair(const PairCase& c) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    const fs::path a = dir / "a";
    fs::path b = dir / "b";
    fs::create_directory(a);
    fs::create_directory(b);
    plant(a);
    plant(b);
    testing_support::write_bytes(a / "z", "old zero list");
    if (c.old_report) testing_support::write_bytes(b / "r", "old report");
    platform::Output zero_list;
    platform::Output report;
    ASSERT_EQ(find_and_start(a / "z", 0, &zero_list), platform::OutputStart::started);
    ASSERT_EQ(find_and_start(b / "r", 1, &report), platform::OutputStart::started);
    ASSERT_TRUE(write_text(zero_list, "new zero list"));
    ASSERT_TRUE(write_text(report, "new report"));

    HANDLE held = INVALID_HANDLE_VALUE;
    switch (c.in_the_way) {
        case InTheWay::nothing:
            break;
        case InTheWay::report_held:
            held = CreateFileW((b / "r").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_NE(held, INVALID_HANDLE_VALUE);
            break;
        case InTheWay::folder_at_name:
            ASSERT_TRUE(CreateDirectoryW((b / "r").c_str(), nullptr));
            break;
        case InTheWay::folder_moved:
            if (!MoveFileW(b.c_str(), (dir / "b-moved").c_str())) {
                platform::discard_output(zero_list);
                platform::discard_output(report);
                GTEST_SKIP() << "the system keeps a folder in place while a file in it is open";
            }
            b = dir / "b-moved";
            break;
    }
    platform::Output* outputs[] = {&zero_list, &report};
    int failed = platform::place_outputs(outputs, 2);
    int error = platform::last_error();
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);

    bool placed = c.error == ERROR_SUCCESS;
    EXPECT_EQ(failed, placed ? -1 : 1);
    if (!placed) {
        EXPECT_EQ(error, static_cast<int>(c.error));
    }
    EXPECT_EQ(testing_support::snapshot(a), with_planted({{"z", placed ? "new zero list" : "old zero list"}}));
    Files report_folder;
    if (placed) {
        report_folder["r"] = "new report";
    } else if (c.old_report) {
        report_folder["r"] = "old report";
    }
    Files left = testing_support::snapshot(b);
    if (c.in_the_way == InTheWay::folder_moved) {
        // Wine removes a file through the path that its handle was opened by:
        // the report's new file stays in the folder that was moved. (Windows
        // itself does not move a folder while a file in it is open.)
        for (const std::string& name : new_own_files(b)) left.erase(name);
    }
    EXPECT_EQ(left, with_planted(report_folder));
}

TEST(Outputs, APairIsPlacedWholeOrNotAtAll) {
    const PairCase cases[] = {
        {"nothing in the way", InTheWay::nothing, true, ERROR_SUCCESS},
        {"nothing in the way, no old report", InTheWay::nothing, false, ERROR_SUCCESS},
        {"the old report held by a program", InTheWay::report_held, true, ERROR_SHARING_VIOLATION},
        {"a folder where the report would go", InTheWay::folder_at_name, false, ERROR_ACCESS_DENIED},
    };
    for (const PairCase& c : cases) place_pair(c);
}

TEST(Outputs, APairIsNotPlacedWhenTheSecondFolderHasGone) {
    place_pair({"the report's folder moved away", InTheWay::folder_moved, true, ERROR_PATH_NOT_FOUND});
}

// One run at a time writes an output, however it is named: the second is
// refused without a file made, until the first has put its output in place.
TEST(Outputs, ASecondRunIsRefusedWhileTheFirstWrites) {
    struct Case {
        const char* what;
        bool old_report;
        bool second_name;  // the report is also "r2", so that it is written in place
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"an old report", true, false, "r", "r"},
        {"a report still to be made, named in other capitals", false, false, "r", "R"},
        {"a report of two names, written in place through each", true, true, "r", "r2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        plant(dir.path());
        if (c.old_report) testing_support::write_bytes(dir / "r", "old report");
        if (c.second_name) {
            ASSERT_TRUE(CreateHardLinkW((dir / "r2").c_str(), (dir / "r").c_str(), nullptr));
        }
        platform::Output first;
        ASSERT_EQ(find_and_start(dir / c.first, 0, &first), platform::OutputStart::started);
        EXPECT_EQ(first.way, c.second_name ? platform::OutputWay::in_place : platform::OutputWay::replaced);
        ASSERT_TRUE(platform::empty_output(first));
        ASSERT_TRUE(write_text(first, "new report"));

        EXPECT_EQ(start_in_second_run(dir / c.second), platform::OutputStart::busy);
        EXPECT_EQ(new_own_files(dir.path()).size(), c.second_name ? 0u : 1u) << "only the first run's new file";

        platform::Output* outputs[] = {&first};
        ASSERT_EQ(platform::place_outputs(outputs, 1), -1);
        EXPECT_EQ(start_in_second_run(dir / c.second), platform::OutputStart::started);
        Files after = {{"r", "new report"}};
        if (c.second_name) after["r2"] = "new report";
        EXPECT_EQ(testing_support::snapshot(dir.path()), with_planted(after));
    }
}

// A lock is given up however a run ends: a run that gives its outputs up
// lets the next one in, as one that puts them in place does.
TEST(Outputs, AGivenUpOutputIsFreeAgain) {
    ScratchDir dir;
    platform::Output first;
    ASSERT_EQ(find_and_start(dir / "r", 0, &first), platform::OutputStart::started);
    EXPECT_EQ(start_in_second_run(dir / "r"), platform::OutputStart::busy);
    platform::discard_output(first);
    EXPECT_EQ(start_in_second_run(dir / "r"), platform::OutputStart::started);
    EXPECT_EQ(testing_support::snapshot(dir.path()), Files{});
}

// Two names of a report still to be made are one output when they name one
// file in one folder, however the folder is spelt (here by its short name)
// and in whatever capitals.
TEST(Outputs, NamesOfOneFileToBeMadeAreOneOutput) {
    ScratchDir dir;
    const fs::path folder = dir / "a-folder-with-a-long-name";
    fs::create_directory(folder);
    wchar_t short_name[MAX_PATH];
    DWORD length = GetShortPathNameW(folder.c_str(), short_name, MAX_PATH);
    ASSERT_GT(length, 0u);
    ASSERT_LT(length, static_cast<DWORD>(MAX_PATH));
    const fs::path shortened(short_name);
    ASSERT_NE(shortened.filename(), folder.filename()) << "the folder has a short name of its own";
    struct Case {
        fs::path first;
        fs::path second;
        bool same;
    };
    const Case cases[] = {
        {folder / "r", shortened / "R", true},
        {folder / "r", folder / "z", false},
        {folder / "r", dir / "r", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first.string() + " and " + c.second.string());
        Name first(c.first);
        Name second(c.second);
        platform::Output a;
        platform::Output b;
        ASSERT_EQ(platform::find_output(first.name(), 0, &a), platform::OutputFound::found);
        ASSERT_EQ(platform::find_output(second.name(), 1, &b), platform::OutputFound::found);
        EXPECT_EQ(platform::same_output(a, b), c.same);
        EXPECT_EQ(platform::same_output(b, a), c.same);
    }
}

// Nothing of the null device is replaced: any number of runs write it at once.
TEST(Outputs, TheNullDeviceNeedsNoLock) {
    platform::Output first;
    ASSERT_EQ(find_and_start("NUL", 0, &first), platform::OutputStart::started);
    EXPECT_EQ(first.way, platform::OutputWay::in_place);
    EXPECT_EQ(start_in_second_run("NUL"), platform::OutputStart::started);
    platform::discard_output(first);
}

TEST(Outputs, AnEmptyNameNamesNoFile) {
    for (const wchar_t* wide : {static_cast<const wchar_t*>(L""), static_cast<const wchar_t*>(nullptr)}) {
        platform::Output output;
        EXPECT_EQ(platform::find_output({"", wide}, 0, &output), platform::OutputFound::failed);
        EXPECT_EQ(platform::last_error(), ERROR_INVALID_NAME);
        platform::discard_output(output);
    }
}

// --- The input's version

// A change to the input while it is read shows in its version: more bytes,
// or the same size with another time of its last write.
TEST(FileVersions, AChangeShows) {
    struct Change {
        const char* what;
        bool (*apply)(HANDLE);
    };
    const Change changes[] = {
        {"a byte more",
         [](HANDLE h) {
             DWORD written = 0;
             return SetFilePointer(h, 0, nullptr, FILE_END) != INVALID_SET_FILE_POINTER &&
                    WriteFile(h, "x", 1, &written, nullptr) && written == 1;
         }},
        {"its last write a day earlier",
         [](HANDLE h) {
             FILE_BASIC_INFO basic{};
             if (!GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic)) return false;
             FILE_BASIC_INFO earlier{};  // times of 0 are left as they are
             earlier.LastWriteTime.QuadPart = basic.LastWriteTime.QuadPart - 864000000000LL;
             return SetFileInformationByHandle(h, FileBasicInfo, &earlier, sizeof earlier) != 0;
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        InputFile input("0 *1\n5 *2\n");
        platform::FileVersion before = platform::file_version(input.file());
        ASSERT_TRUE(before.known);
        EXPECT_EQ(before.size, 10);
        EXPECT_TRUE(platform::same_version(before, platform::file_version(input.file()))) << "nothing changed yet";
        HANDLE writer = CreateFileW(input.path().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(writer, INVALID_HANDLE_VALUE);
        bool changed = change.apply(writer);
        CloseHandle(writer);
        ASSERT_TRUE(changed);
        EXPECT_FALSE(platform::same_version(before, platform::file_version(input.file())));
    }
}

// A pipe has no version; two unknown versions count as the same, a known one
// and an unknown one never.
TEST(FileVersions, APipeHasNone) {
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    ASSERT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 0));
    platform::FileVersion pipe = platform::file_version(platform::File{reinterpret_cast<std::intptr_t>(read_end)});
    CloseHandle(write_end);
    CloseHandle(read_end);
    EXPECT_FALSE(pipe.known);
    InputFile input("1 *1\n");
    platform::FileVersion file = platform::file_version(input.file());
    EXPECT_TRUE(platform::same_version(pipe, pipe));
    EXPECT_FALSE(platform::same_version(file, pipe));
    EXPECT_FALSE(platform::same_version(pipe, file));
}

}  // namespace
