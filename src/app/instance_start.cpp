// One Quillo per user: the hand-over at start and the listener of the run.
#include "app/instance_start.h"

#include "app/application.h"
#include "app/terminal_output.h"
#include "base/language.h"
#include "kit/file_names.h"
#include "kit/ui_texts.h"

#include <QDir>

#include <cstring>

namespace quillo {

namespace {

/// Says `reply`'s message on standard error and gives the status to end with.
int endWith(const kit::InstanceReply& reply) {
    if (!reply.message.isEmpty()) writeStandardError(reply.message.toStdString() + '\n');
    return reply.status;
}

/// Hands `args` over on `place` and gives the status to end with; nothing when none listens.
std::optional<int> handOverOn(const kit::ChannelPlace& place, const QStringList& args) {
    const kit::HandOver handed =
        kit::handOver(place.socketPath, kit::InstanceRequest{args, QDir::currentPath()});
    switch (handed.end) {
    case kit::HandOverEnd::Answered:
        return endWith(handed.reply);
    case kit::HandOverEnd::NoAnswer:
        writeStandardError(kit::uiText(Texts(languageFromEnvironment()), Text::NoAnswerFromRunning)
                               .arg(kit::kAnswerTimeoutMs / 1000)
                               .toStdString() +
                           '\n');
        return 1;
    case kit::HandOverEnd::NoneRunning:
        break;
    }
    return std::nullopt;
}

} // namespace

bool takeNewInstanceOption(int& argc, char** argv) {
    bool found = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], kit::kNewInstanceOption) == 0)
            found = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return found;
}

QStringList commandLineArgs(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(i == 1 ? kit::fileNameText(argv[i]) : QString::fromLocal8Bit(argv[i]));
    return args;
}

std::optional<int> handToRunningQuillo(const QStringList& args) {
    const kit::ChannelPlace place = kit::channelPlace(Texts(languageFromEnvironment()));
    // A folder others may reach is not used: this Quillo runs on its own.
    if (!place.error.isEmpty()) {
        writeStandardError("quillo: " + place.error.toStdString() + '\n');
        return std::nullopt;
    }
    return handOverOn(place, args);
}

InstanceListener::InstanceListener(Application& app) : m_app(app), m_server(app.texts()) {}

std::optional<int> InstanceListener::listenOrHandOver(const QStringList& args) {
    const kit::ChannelPlace place = kit::channelPlace(m_app.texts());
    if (!place.error.isEmpty()) return std::nullopt;
    QString error;
    switch (m_server.claim(place, &error)) {
    case kit::InstanceServer::Claim::OtherRuns:
        if (const auto status = handOverOn(place, args)) return status;
        break;
    case kit::InstanceServer::Claim::Failed:
        writeStandardError("quillo: " + error.toStdString() + '\n');
        break;
    case kit::InstanceServer::Claim::Listening:
        m_server.serve([this] { return m_app.isBusyForRequests(); },
                       [this](const kit::InstanceRequest& request) {
                           return m_app.answerRequest(request.args, request.callerFolder);
                       });
        break;
    }
    return std::nullopt;
}

} // namespace quillo
