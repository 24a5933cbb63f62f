// quillo: hands the command line to the user's running Quillo when one listens, and otherwise
// starts the viewer in its place (same process, same arguments). It loads no Qt, so that a
// look-up answered by the running Quillo costs little more than starting a small program.
#include "app/terminal_output.h"
#include "base/language.h"
#include "base/texts.h"
#include "kit/instance_wire.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <poll.h>
#include <pwd.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace quillo;

/// The socket the running Quillo listens on, when its folder is the user's alone; else nothing
/// (the viewer then says why, or finds the place itself).
std::optional<std::string> socketPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return std::nullopt;
    const std::string folder = std::string(runtime) + "/quillo";
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid() || (info.st_mode & 077) != 0)
        return std::nullopt;
    const passwd* entry = ::getpwuid(::getuid());
    const std::string user = entry && entry->pw_name ? entry->pw_name : std::to_string(::getuid());
    return folder + "/quillo-" + user + ".socket";
}

/// The milliseconds of a steady clock.
long long nowMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

/// Hands the arguments to the running Quillo: the status to end with, or nothing when none
/// listens.
std::optional<int> handOver(int argc, char** argv) {
    const auto path = socketPath();
    sockaddr_un address{};
    if (!path || path->size() >= sizeof address.sun_path) return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path->c_str(), path->size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::nullopt;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    std::vector<std::string> fields;
    char folder[PATH_MAX];
    fields.emplace_back(::getcwd(folder, sizeof folder) ? folder : "");
    for (int i = 1; i < argc; ++i)
        fields.emplace_back(argv[i]);
    const std::string request = kit::encodeRequestFields(fields);
    for (std::size_t sent = 0; sent < request.size();) {
        const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    const long long deadline = nowMs() + kit::kAnswerTimeoutMs;
    std::string received;
    for (;;) {
        if (const auto reply = kit::decodeReplyFields(received)) {
            ::close(fd);
            if (!reply->message.empty()) writeStandardError(reply->message + '\n');
            return reply->status;
        }
        const long long left = deadline - nowMs();
        pollfd wait{fd, POLLIN, 0};
        if (left <= 0 || ::poll(&wait, 1, static_cast<int>(left)) <= 0) break;
        char buffer[4096];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        received.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    std::string message = Texts(languageFromEnvironment()).get(Text::NoAnswerFromRunning);
    if (const auto at = message.find("%1"); at != std::string::npos)
        message.replace(at, 2, std::to_string(kit::kAnswerTimeoutMs / 1000));
    writeStandardError(message + '\n');
    return 1;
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

/// Whether the arguments ask for something the viewer answers on its own.
bool isForTheViewer(int argc, char** argv) {
    const std::string_view first = argc > 1 ? argv[1] : "";
    if (first == "--help" || first == "-h" || first == "--version" || first == "--list-bookmarks")
        return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], kit::kNewInstanceOption) == 0) return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (!isForTheViewer(argc, argv))
        if (const auto status = handOver(argc, argv)) return *status;
    const std::string viewer = viewerPath();
    ::execv(viewer.c_str(), argv);
    writeStandardError("quillo: " + viewer + ": " + std::strerror(errno) + '\n');
    return 1;
}
