// Runs a program with CreateProcessW, reading its two pipes on two threads.
#include "support/run_process.h"

#include "guide/wide_path.h"

#include <thread>
#include <windows.h>

namespace quillo::testing {

namespace {

// `arg` quoted so that the C runtime's parsing of the command line gives it back unchanged:
// backslashes are literal except before a quote, where each one must be doubled.
std::wstring quoted(const std::wstring& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(2 * backslashes, L'\\');
    return out + L'"';
}

void readAll(HANDLE pipe, std::string& sink) {
    char buf[65536];
    DWORD n = 0;
    while (::ReadFile(pipe, buf, sizeof buf, &n, nullptr) && n > 0)
        sink.append(buf, n);
}

// One pipe: the read end stays here, the write end is inherited by the child.
bool makePipe(HANDLE& readEnd, HANDLE& writeEnd) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return false;
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    return true;
}

} // namespace

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args) {
    ProcessResult result;
    const auto wideProgram = widePath(program);
    if (!wideProgram) return result;
    std::wstring commandLine = quoted(*wideProgram);
    for (const auto& a : args) {
        const auto wide = widePath(a);
        if (!wide) return result;
        commandLine += L' ' + quoted(*wide);
    }
    HANDLE outRead, outWrite, errRead, errWrite;
    if (!makePipe(outRead, outWrite)) return result;
    if (!makePipe(errRead, errWrite)) {
        ::CloseHandle(outRead);
        ::CloseHandle(outWrite);
        return result;
    }
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE input = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       &inherit, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    PROCESS_INFORMATION process{};
    const bool started =
        ::CreateProcessW(wideProgram->c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                         CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
    // The child holds its own copies now; without closing these the pipes never end.
    ::CloseHandle(outWrite);
    ::CloseHandle(errWrite);
    if (input != INVALID_HANDLE_VALUE) ::CloseHandle(input);
    if (started) {
        std::thread errors(readAll, errRead, std::ref(result.err));
        readAll(outRead, result.out);
        errors.join();
        ::WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        // A status with the NTSTATUS error bits (0xC0000005 and its like) is a crash.
        if (::GetExitCodeProcess(process.hProcess, &code) && code < 0xC0000000u)
            result.exitCode = static_cast<int>(code);
        else
            result.err += "[exit code " + std::to_string(code) + "]";
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
    if (!started) result.err += "[CreateProcessW failed: " + std::to_string(::GetLastError()) + "]";
    ::CloseHandle(outRead);
    ::CloseHandle(errRead);
    return result;
}

} // namespace quillo::testing
