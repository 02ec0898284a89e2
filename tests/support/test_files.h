// Scratch folders and the files the tests make in them: whole-file reads and
// writes, and an input file ready to be read.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/platform.h"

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

// A file holding `bytes`, in a scratch folder of its own, open for reading
// at its start by the program's own call; closed and removed with it.
class InputFile {
public:
    explicit InputFile(const std::string& bytes);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    platform::File file() const { return file_; }
    const std::filesystem::path& path() const { return path_; }

private:
    ScratchDir dir_;
    std::filesystem::path path_;
    platform::File file_;
};

void write_bytes(const std::filesystem::path& file, const std::string& bytes);

std::string read_bytes(const std::filesystem::path& file);

// Every regular file under `dir`, by its path relative to `dir`, with its bytes.
std::map<std::string, std::string> snapshot(const std::filesystem::path& dir);

}  // namespace testing_support
