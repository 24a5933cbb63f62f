// One Quillo per user: the hand-over at start and the listener of the run.
#include "app/instance_start.h"

#include "app/application.h"
#include "app/caller_report.h"
#include "app/terminal_output.h"
#include "base/language.h"
#include "kit/file_names.h"

#include <QDir>

namespace quillo {

namespace {

/// Hands `args` over on `place`: the reply to end with; nothing when none listens.
std::optional<instance::Reply> handOverOn(const instance::ChannelPlace& place,
                                          const std::vector<std::string>& args) {
    const instance::Request request{args, kit::fileNameBytes(QDir::currentPath())};
    return instance::handOverForReply(place.socketPath, request, Texts(languageFromEnvironment()));
}

} // namespace

std::optional<instance::Reply> handToRunningQuillo(const std::vector<std::string>& args) {
    const instance::ChannelPlace place = instance::channelPlace(Texts(languageFromEnvironment()));
    // A folder others may reach is not used: this Quillo runs on its own.
    if (!place.error.empty()) {
        writeStandardError("quillo: " + place.error + '\n');
        return std::nullopt;
    }
    return handOverOn(place, args);
}

InstanceListener::InstanceListener(Application& app) : m_app(app), m_server(app.texts()) {}

std::optional<instance::Reply>
InstanceListener::listenOrHandOver(const std::vector<std::string>& args, CallerReport* caller) {
    const instance::ChannelPlace place = instance::channelPlace(m_app.texts());
    // A folder others may reach is not used: this Quillo runs on its own, and says why.
    if (!place.error.empty()) {
        if (caller)
            caller->note("quillo: " + place.error);
        else
            writeStandardError("quillo: " + place.error + '\n');
        return std::nullopt;
    }
    const Result<instance::InstanceServer::Claim> claim = m_server.claim(place);
    if (!claim) {
        writeStandardError(failureMessage(m_app.texts(), claim.failure()) + '\n');
        return std::nullopt;
    }
    switch (*claim) {
    case instance::InstanceServer::Claim::OtherRuns:
        if (auto reply = handOverOn(place, args)) return reply;
        break;
    case instance::InstanceServer::Claim::Listening:
        m_server.serve(
            [this] { return m_app.isBusyForRequests(); },
            [this](const instance::Request& request) { return m_app.answerRequest(request); });
        break;
    }
    return std::nullopt;
}

} // namespace quillo
