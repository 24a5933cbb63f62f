#include "instance/hand_over.h"

#include <cstdio>

namespace quillo::instance {

namespace {

void say(std::string text) {
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
}

} // namespace

std::optional<int> handOverAndSay(const std::string& socketPath, const Request& request,
                                  const Texts& texts) {
    const HandOver handed = handOver(socketPath, request);
    switch (handed.end) {
    case HandOverEnd::Answered:
        if (!handed.reply.message.empty()) say(handed.reply.message);
        return handed.reply.status;
    case HandOverEnd::NoAnswer: {
        std::string message = texts.get(Text::NoAnswerFromRunning);
        if (const auto at = message.find("%1"); at != std::string::npos)
            message.replace(at, 2, std::to_string(kAnswerTimeoutMs / 1000));
        say(message);
        return 1;
    }
    case HandOverEnd::NoneRunning:
        break;
    }
    return std::nullopt;
}

} // namespace quillo::instance
