#include "support/run_program.h"

#include <windows.h>

#include <cstdlib>
#include <stdexcept>

#include "support/test_files.h"

namespace testing_support {

namespace fs = std::filesystem;

namespace {

// A handle closed when it goes out of scope.
struct OwnedHandle {
    HANDLE handle = INVALID_HANDLE_VALUE;
    OwnedHandle() = default;
    explicit OwnedHandle(HANDLE h) : handle(h) {}
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    ~OwnedHandle() { close(); }
    void close() {
        if (handle != INVALID_HANDLE_VALUE && handle != nullptr) CloseHandle(handle);
        handle = INVALID_HANDLE_VALUE;
    }
};

// One argument as the C runtime's command line parser gives it back: quoted
// when it is empty or holds a blank or a quote, with the backslashes before
// a quote doubled. Anything else goes as it stands, so *.txt is not quoted.
template <typename Char>
std::basic_string<Char> as_argument(const std::basic_string<Char>& arg) {
    const Char special[] = {' ', '\t', '\n', '\v', '"', 0};
    if (!arg.empty() && arg.find_first_of(special) == std::basic_string<Char>::npos) return arg;
    std::basic_string<Char> out(1, '"');
    std::size_t backslashes = 0;
    for (Char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        out += c;
        backslashes = 0;
    }
    out.append(2 * backslashes, '\\');
    return out + Char('"');
}

SECURITY_ATTRIBUTES inheritable() { return {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE}; }

template <typename StartupInfo>
StartupInfo startup_info(HANDLE in, HANDLE out, HANDLE err) {
    StartupInfo startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    return startup;
}

// The byte-string command line goes through CreateProcessA, as a batch file
// or a program using the ANSI calls starts the program; the wide one through
// CreateProcessW.
BOOL create_process(const std::string& program, std::string& command_line, const fs::path& work_dir, HANDLE in,
                    HANDLE out, HANDLE err, PROCESS_INFORMATION* process) {
    STARTUPINFOA startup = startup_info<STARTUPINFOA>(in, out, err);
    return CreateProcessA(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                          work_dir.string().c_str(), &startup, process);
}

BOOL create_process(const std::wstring& program, std::wstring& command_line, const fs::path& work_dir, HANDLE in,
                    HANDLE out, HANDLE err, PROCESS_INFORMATION* process) {
    STARTUPINFOW startup = startup_info<STARTUPINFOW>(in, out, err);
    return CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, work_dir.c_str(),
                          &startup, process);
}

// Starts the program in `work_dir` with `in`, `out` and `err` (all
// inheritable) as its standard input, output and error.
template <typename Char>
OwnedHandle start_program(const fs::path& work_dir, const std::vector<std::basic_string<Char>>& args, HANDLE in,
                          HANDLE out, HANDLE err) {
    fs::path program = fs::absolute(program_path());
    std::basic_string<Char> program_name;
    if constexpr (sizeof(Char) == 1) {
        program_name = program.string();
    } else {
        program_name = program.wstring();
    }
    std::basic_string<Char> command_line = as_argument(program_name);
    for (const std::basic_string<Char>& arg : args) {
        command_line += ' ';
        command_line += as_argument(arg);
    }
    PROCESS_INFORMATION process{};
    if (!create_process(program_name, command_line, work_dir, in, out, err, &process)) {
        throw std::runtime_error("cannot start " + program.string());
    }
    CloseHandle(process.hThread);
    return OwnedHandle(process.hProcess);
}

int exit_status(const OwnedHandle& process) {
    DWORD code = 0;
    if (WaitForSingleObject(process.handle, INFINITE) != WAIT_OBJECT_0 || !GetExitCodeProcess(process.handle, &code)) {
        throw std::runtime_error("cannot wait for the program");
    }
    return static_cast<int>(code);
}

// Reads up to `limit` more bytes into `bytes`, fewer at the end of the data.
void read_into(HANDLE pipe, std::string& bytes, std::size_t limit) {
    char buffer[4096];
    while (limit > 0) {
        DWORD got = 0;
        DWORD wanted = static_cast<DWORD>(limit < sizeof buffer ? limit : sizeof buffer);
        if (!ReadFile(pipe, buffer, wanted, &got, nullptr) || got == 0) return;
        bytes.append(buffer, got);
        limit -= got;
    }
}

// A pipe to or from the program: the end it uses is inherited, ours is not.
void make_pipe(OwnedHandle& read_end, OwnedHandle& write_end, bool child_reads) {
    SECURITY_ATTRIBUTES inherit = inheritable();
    if (!CreatePipe(&read_end.handle, &write_end.handle, &inherit, 0)) throw std::runtime_error("CreatePipe failed");
    HANDLE own_end = child_reads ? write_end.handle : read_end.handle;
    SetHandleInformation(own_end, HANDLE_FLAG_INHERIT, 0);
}

// A file for standard error, inheritable.
void open_errors_file(const fs::path& path, OwnedHandle& err) {
    SECURITY_ATTRIBUTES inherit = inheritable();
    err.handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (err.handle == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open the standard error file");
}

// Runs the program with standard input and output on files.
template <typename Char>
ProgramResult run_on_files(const fs::path& work_dir, const std::vector<std::basic_string<Char>>& args,
                           const std::string& input_bytes) {
    StreamFiles files = make_stream_files(work_dir, input_bytes);

    ProgramResult result;
    {
        SECURITY_ATTRIBUTES inherit = inheritable();
        OwnedHandle in(CreateFileW(files.input.c_str(), GENERIC_READ, FILE_SHARE_READ, &inherit, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
        OwnedHandle out(CreateFileW(files.output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (in.handle == INVALID_HANDLE_VALUE || out.handle == INVALID_HANDLE_VALUE) {
            throw std::runtime_error("cannot open the standard stream files");
        }
        OwnedHandle err;
        open_errors_file(files.errors, err);
        OwnedHandle process = start_program(work_dir, args, in.handle, out.handle, err.handle);
        result.status = exit_status(process);
    }
    result.output = read_bytes(files.output);
    result.errors = read_bytes(files.errors);
    fs::remove_all(files.folder);
    return result;
}

}  // namespace

ProgramResult run_program(const fs::path& work_dir, const std::vector<std::string>& args,
                          const std::string& input_bytes) {
    return run_on_files(work_dir, args, input_bytes);
}

ProgramResult run_program_wide(const fs::path& work_dir, const std::vector<std::wstring>& args) {
    return run_on_files(work_dir, args, "");
}

ProgramResult run_program_answering(const fs::path& work_dir, const std::vector<std::string>& args,
                                    std::size_t shown_first, const std::string& answer) {
    OwnedHandle child_in, to_program, from_program, child_out;
    make_pipe(child_in, to_program, true);
    make_pipe(from_program, child_out, false);
    StreamFiles files = make_stream_files(work_dir, "");
    OwnedHandle err;
    open_errors_file(files.errors, err);
    OwnedHandle process = start_program(work_dir, args, child_in.handle, child_out.handle, err.handle);
    // Only the program holds these ends now: its exit ends the output.
    child_in.close();
    child_out.close();
    err.close();

    ProgramResult result;
    read_into(from_program.handle, result.output, shown_first);
    result.output_before_answer = result.output;
    DWORD written = 0;
    if (!answer.empty()) {
        // A program that has already gone leaves the pipe broken; its status tells.
        WriteFile(to_program.handle, answer.data(), static_cast<DWORD>(answer.size()), &written, nullptr);
    }
    to_program.close();
    read_into(from_program.handle, result.output, static_cast<std::size_t>(-1));
    result.status = exit_status(process);
    result.errors = read_bytes(files.errors);
    fs::remove_all(files.folder);
    return result;
}

}  // namespace testing_support
