#include "support/run_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "support/expected_text.h"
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

void expect_run(const std::string& input, const char* what) {
    SCOPED_TRACE(what);
    ScratchDir dir;
    write_bytes(dir / "in", input);
    ProgramResult result = run_program(dir.path(), {"in", "z", "r"});
    ExpectedRun want = expected_run(input);
    EXPECT_EQ(result.status, want.status);
    EXPECT_EQ(result.output, want.output);
    EXPECT_EQ(result.errors, want.errors);
    const std::map<std::string, std::string> files = {{"in", input}, {"z", want.zero_list}, {"r", want.report}};
    EXPECT_EQ(snapshot(dir.path()), files);
}

}  // namespace testing_support
