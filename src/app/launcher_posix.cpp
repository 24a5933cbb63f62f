// quillo: hands the command line to the user's running Quillo when one listens, and otherwise
// starts the viewer in its place (same process, same arguments). It loads no Qt, so that a
// look-up answered by the running Quillo costs little more than starting a small program.
#include "app/command_line.h"
#include "app/terminal_output.h"
#include "instance/hand_over.h"
#include "instance/place.h"
#include "settings/language.h"
#include "settings/texts.h"

#include <cerrno>
#include <climits>
#include <cstring>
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
    const std::string beside = folder + "quillo-viewer";
    if (::access(beside.c_str(), X_OK) == 0) return beside;
    return folder + "../" QUILLO_LIBEXEC_VIEWER;
}

/// Whether `line` asks for something the viewer answers on its own.
bool isForTheViewer(const CommandLine& line) {
    return line.newInstance || line.action == CommandAction::Help ||
           line.action == CommandAction::Version || line.action == CommandAction::ListBookmarks;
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
    ::execv(viewer.c_str(), argv);
    writeStandardError("quillo: " + viewer + ": " + std::strerror(errno) + '\n');
    return 1;
}
