// Scratch folders and whole-file reads and writes for the tests.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace testing_support {

// A fresh, empty folder that is removed again with everything in it.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

void write_bytes(const std::filesystem::path& file, const std::string& bytes);

std::string read_bytes(const std::filesystem::path& file);

// Every regular file under `dir`, by its path relative to `dir`, with its bytes.
std::map<std::string, std::string> snapshot(const std::filesystem::path& dir);

// `text` with each line feed turned into CR LF.
std::string crlf(const std::string& text);

}  // namespace testing_support
