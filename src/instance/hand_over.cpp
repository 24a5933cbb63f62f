/*
 * Turns the outcome of handOver() into what a caller needs. handOverForReply() makes a timeout a
 * Reply of status 1, so that no value means just one thing, that none runs; handOverAndSay()
 * builds on it, printing the message and passing on the status.
 */
#include "instance/hand_over.h"

#include <cstdio>

namespace quillo::instance {

namespace {

void say(std::string text) {
    // Joined to the text so that one write carries the whole line.
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
}

} // namespace

std::optional<Reply> handOverForReply(const std::string& socketPath, const Request& request,
                                      const Texts& texts) {
    HandOver handed = handOver(socketPath, request);
    switch (handed.end) {
    case HandOverEnd::Answered:
        return std::move(handed.reply);
    case HandOverEnd::NoAnswer: {
        std::string message = texts.get(Text::NoAnswerFromRunning);
        // A text without the placeholder is used as it stands.
        if (const auto at = message.find("%1"); at != std::string::npos)
            message.replace(at, 2, std::to_string(kAnswerTimeoutMs / 1000));
        return Reply{1, message};
    }
    case HandOverEnd::NoneRunning:
        break;
    }
    return std::nullopt;
}

std::optional<int> handOverAndSay(const std::string& socketPath, const Request& request,
                                  const Texts& texts) {
    const auto reply = handOverForReply(socketPath, request, texts);
    if (!reply) return std::nullopt;
    if (!reply->message.empty()) say(reply->message);
    return reply->status;
}

} // namespace quillo::instance
