// The Windows calls behind the reading of one file by several threads: the
// handles of its own that each reader reads through, and the count of cores
// the reading is shared out among.
#include <gtest/gtest.h>
#include <windows.h>

#include <bit>
#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "support/large_text.h"
#include "support/test_files.h"

namespace {

using testing_support::first_difference;
using testing_support::InputFile;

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

}  // namespace
