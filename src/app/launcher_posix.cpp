// quillo: hands the command line to the user's running Quillo when one listens, and otherwise
// starts the viewer: detached, for a caller that waits only for an answer (a look-up, a search,
// a bookmark; an editor that must stay free), else in its place (same process, same arguments). It
// loads no Qt, so that a look-up answered by the running Quillo costs little more than starting a
// small program.
#include "app/caller_report.h"
#include "app/command_line.h"
#include "app/terminal_output.h"
#include "base/language.h"
#include "base/texts.h"
#include "instance/hand_over.h"
#include "instance/place.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

using namespace quillo;

/// Hands the command line over to the running Quillo: the status to end with, or nothing when
/// none listens (or the channel's folder cannot be used, which the viewer then says).
std::optional<int> handOver(int argc, char** argv) {
    const Texts texts(languageFromEnvironment());
    const instance::ChannelPlace place = instance::channelPlace(texts);
    if (!place.error.empty()) return std::nullopt;
    instance::Request request;
    char folder[PATH_MAX];
    request.callerFolder = ::getcwd(folder, sizeof folder) ? folder : "";
    request.args = argumentsOf(argc, argv);
    return instance::handOverAndSay(place.socketPath, request, texts);
}

/// The viewer: beside this program in the build, in libexec/quillo/ once installed.
std::string viewerPath() {
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string folder = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : std::string();
    folder = folder.substr(0, folder.rfind('/') + 1);
    std::string beside = folder + "quillo-viewer";
    if (::access(beside.c_str(), X_OK) == 0) return beside;
    return folder + "../" QUILLO_LIBEXEC_VIEWER;
}

/// Whether `line` asks for something the viewer answers on its own.
bool isForTheViewer(const CommandLine& line) {
    return line.newInstance || line.action == CommandAction::Help ||
           line.action == CommandAction::Version || line.action == CommandAction::ListBookmarks;
}

/// Whether `line` asks for an answer its caller waits for: a look-up (also by a link), a
/// search in a guide, a bookmark.
bool asksForAnAnswer(const CommandLine& line) {
    return line.action == CommandAction::LookUp || line.action == CommandAction::Bookmark ||
           (line.action == CommandAction::Show && !line.search.empty());
}

/// Starts the viewer detached from its caller (a session of its own, the standard streams on
/// /dev/null, SIGPIPE and SIGHUP ignored) and waits only for its answer, which it writes on a
/// pipe once it is shown or known to be missing. The status to end with.
int startDetached(const std::string& viewer, char** argv) {
    const Texts texts(languageFromEnvironment());
    int answer[2];
    if (::pipe2(answer, O_CLOEXEC) != 0) {
        writeStandardError("quillo: " + std::string(std::strerror(errno)) + '\n');
        return 1;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        writeStandardError("quillo: " + std::string(std::strerror(errno)) + '\n');
        return 1;
    }
    if (child == 0) {
        // Only calls that are safe after fork() until exec.
        ::close(answer[0]);
        const int writeEnd = ::fcntl(answer[1], F_DUPFD, 3);
        ::setsid();
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
            if (null > 2) ::close(null);
        }
        ::signal(SIGPIPE, SIG_IGN);
        ::signal(SIGHUP, SIG_IGN);
        char number[16];
        const auto end = std::to_chars(number, number + sizeof number - 1, writeEnd).ptr;
        *end = '\0';
        ::setenv(kAnswerFdVariable, number, 1);
        ::execv(viewer.c_str(), argv);
        ::_exit(127);
    }
    ::close(answer[1]);
    std::string received;
    for (;;) {
        if (const auto reply = instance::parseReply(received)) {
            ::close(answer[0]);
            if (!reply->message.empty()) writeStandardError(reply->message + '\n');
            return reply->status;
        }
        char buffer[4096];
        const ssize_t n = ::read(answer[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        received.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(answer[0]);
    // The viewer ended, or could not be started, without a word.
    writeStandardError(failureMessage(texts, Failure{Text::EndedWithoutAnswer, {viewer}}) + '\n');
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    const Result<CommandLine> line = parseCommandLine(argumentsOf(argc, argv));
    if (!line) {
        const Texts texts(languageFromEnvironment());
        writeStandardError(failureMessage(texts, line.failure()) + '\n' + texts.get(Text::TryHelp) +
                           '\n');
        return line.failure().status;
    }
    if (!isForTheViewer(*line))
        if (const auto status = handOver(argc, argv)) return *status;
    const std::string viewer = viewerPath();
    if (!line->wait && !line->newInstance && asksForAnAnswer(*line))
        return startDetached(viewer, argv);
    ::execv(viewer.c_str(), argv);
    writeStandardError("quillo: " + viewer + ": " + std::strerror(errno) + '\n');
    return 1;
}
