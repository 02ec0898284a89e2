/*
 * Starts the program on Windows with three inherited handles as its standard streams, waits for it
 * and takes its exit code. Narrow and wide arguments share one template: it quotes each argument,
 * joins them into a command line, and the character type then picks the CreateProcess call. A
 * handle reaches the program only if it is marked inheritable, so the stream files are opened that
 * way, while a pipe has just one end marked. The process handle stays open from the start until
 * the exit status is taken.
 */
#include <windows.h>

#include <stdexcept>

#include "support/memory_sink.h"
#include "support/run_program_os.h"

namespace testing_support::os {

namespace fs = std::filesystem;

namespace {

HANDLE handle_of(platform::File file) { return reinterpret_cast<HANDLE>(file.handle); }

platform::File file_of(HANDLE handle) { return {reinterpret_cast<std::intptr_t>(handle)}; }

// One argument as the C runtime's command line parser gives it back: quoted
// when it is empty or holds a blank or a quote, with the backslashes before
// a quote doubled. Anything else goes as it stands, so *.txt is not quoted.
template <typename Char>
std::basic_string<Char> as_argument(const std::basic_string<Char>& arg) {
    // The closing 0 ends the list for find_first_of(), which takes a C string.
    const Char special[] = {' ', '\t', '\n', '\v', '"', 0};
    if (!arg.empty() && arg.find_first_of(special) == std::basic_string<Char>::npos) return arg;
    std::basic_string<Char> out(1, '"');
    // Backslashes are held back until the next character shows whether they have to be doubled.
    std::size_t backslashes = 0;
    for (Char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Before a quote, n backslashes become 2n + 1, the odd one escaping the quote: a\"b is
        // written "a\\\"b". Before any other character they stay as they were, so the one in C:\my
        // dir remains single.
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
    // Without this flag CreateProcess ignores the three handles.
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
    // The TRUE lets the program inherit handles; it applies to every inheritable handle of the
    // test process, not just these three.
    return CreateProcessA(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                          work_dir.string().c_str(), &startup, process);
}

BOOL create_process(const std::wstring& program, std::wstring& command_line, const fs::path& work_dir, HANDLE in,
                    HANDLE out, HANDLE err, PROCESS_INFORMATION* process) {
    STARTUPINFOW startup = startup_info<STARTUPINFOW>(in, out, err);
    // CreateProcessW may write into the command line, so it gets the string's own buffer and the
    // parameter is not const.
    return CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, work_dir.c_str(),
                          &startup, process);
}

// Starts the program through the byte-string or the wide command line.
template <typename Char>
Process start_program(const fs::path& work_dir, const std::vector<std::basic_string<Char>>& args, platform::File in,
                      platform::File out, platform::File err) {
    fs::path program = fs::absolute(program_path());
    std::basic_string<Char> program_name;
    // Decided at compile time, because the branch for the other character type would not compile.
    if constexpr (sizeof(Char) == 1) {
        program_name = program.string();
    } else {
        program_name = program.wstring();
    }
    // The program's own name goes first, since the C runtime takes the first item of the command
    // line as argv[0].
    std::basic_string<Char> command_line = as_argument(program_name);
    for (const std::basic_string<Char>& arg : args) {
        command_line += ' ';
        command_line += as_argument(arg);
    }
    PROCESS_INFORMATION process{};
    if (!create_process(program_name, command_line, work_dir, handle_of(in), handle_of(out), handle_of(err),
                        &process)) {
        throw std::runtime_error("cannot start " + program.string());
    }
    // Closing a handle does not stop the thread. The process handle is kept for exit_status(),
    // which closes it.
    CloseHandle(process.hThread);
    return {reinterpret_cast<std::intptr_t>(process.hProcess)};
}

}  // namespace

Process start(const fs::path& work_dir, const std::vector<std::string>& args, platform::File in, platform::File out,
              platform::File err) {
    return start_program(work_dir, args, in, out, err);
}

int exit_status(Process process) {
    HANDLE handle = reinterpret_cast<HANDLE>(process.handle);
    DWORD code = 0;
    // The code is asked for only after the wait, since a running process would give STILL_ACTIVE.
    // The handle is closed before a failure is thrown, so the status can be taken only once.
    bool ended = WaitForSingleObject(handle, INFINITE) == WAIT_OBJECT_0 && GetExitCodeProcess(handle, &code);
    CloseHandle(handle);
    if (!ended) throw std::runtime_error("cannot wait for the program");
    // Codes above the range of int come out negative: 0xC0000005, an access violation, gives
    // -1073741819.
    return static_cast<int>(code);
}

platform::File open_stream_file(const fs::path& path, bool for_writing) {
    SECURITY_ATTRIBUTES inherit = inheritable();
    HANDLE handle = for_writing ? CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                                              FILE_ATTRIBUTE_NORMAL, nullptr)
                                : CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, &inherit, OPEN_EXISTING,
                                              FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileW reports failure with this value, not with a null handle.
    if (handle == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path.string());
    return file_of(handle);
}

Pipe make_pipe(bool program_reads) {
    // Both ends start out not inheritable. If the program also held the write end of its own
    // input, the test's closing that end would not end the input.
    PipeEnds ends = open_pipe();
    Pipe pipe = program_reads ? Pipe{ends.read_end, ends.write_end} : Pipe{ends.write_end, ends.read_end};
    // The program inherits its own end only.
    if (!SetHandleInformation(handle_of(pipe.program_end), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)) {
        throw std::runtime_error("cannot pass the pipe on");
    }
    return pipe;
}

}  // namespace testing_support::os

namespace testing_support {

ProgramResult run_program_wide(const std::filesystem::path& work_dir, const std::vector<std::wstring>& args) {
    // The wide strings make start_program() use CreateProcessW. The captured references stay
    // valid, as run_on_files() calls the starter before it returns.
    return os::run_on_files(work_dir, "", [&](platform::File in, platform::File out, platform::File err) {
        return os::start_program(work_dir, args, in, out, err);
    });
}

}  // namespace testing_support
