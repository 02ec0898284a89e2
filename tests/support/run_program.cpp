#include "support/run_program.h"

#include <cstdlib>

#include "support/test_files.h"

namespace testing_support {

namespace fs = std::filesystem;

// Under Wine the build's path of main.exe, a host path such as
// /home/x/build/main.exe, is read on the current drive, Z:, the host's root.
std::string program_path() {
    const char* chosen = std::getenv("MAIN_PROGRAM");
    return chosen != nullptr && *chosen != '\0' ? chosen : MAIN_PROGRAM;
}

StreamFiles make_stream_files(const fs::path& work_dir, const std::string& input_bytes) {
    StreamFiles files;
    files.folder = work_dir.parent_path() / (work_dir.filename().string() + ".io");
    fs::create_directories(files.folder);
    files.input = files.folder / "stdin";
    files.output = files.folder / "stdout";
    files.errors = files.folder / "stderr";
    write_bytes(files.input, input_bytes);
    return files;
}

}  // namespace testing_support
