/*
 * Puts test bytes on disk and reads them back whole. An input file is written into its own scratch
 * folder, then opened through the platform layer; a snapshot reads each regular file below a
 * folder.
 */
#include "support/test_files.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testing_support {

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
    static std::atomic<unsigned> counter{0};
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    // The counter separates folders made in one process at the same clock reading.
    path_ = fs::temp_directory_path() / ("tally-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
    fs::create_directories(path_);
}

ScratchDir::~ScratchDir() {
    // An exception leaving this destructor would end the test program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

// dir_ is declared before path_, so the folder already exists here and is removed even if this
// constructor throws.
InputFile::InputFile(const std::string& bytes) : path_(dir_ / "in") {
    write_bytes(path_, bytes);
    if (!platform::open_input({path_.string().c_str()}, &file_))
        throw std::runtime_error("cannot open " + path_.string());
}

// Closes the file before dir_ removes its folder.
InputFile::~InputFile() { platform::close_file(file_); }

void write_bytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file()) {
            // Keys use forward slashes on every system, as in "sub/a.txt".
            files[fs::relative(entry.path(), dir).generic_string()] = read_bytes(entry.path());
        }
    }
    return files;
}

}  // namespace testing_support
