// Handing a command line to the user's running Quillo: the caller's side of the channel.
#pragma once

#include "base/texts.h"
#include "instance/wire.h"

#include <optional>
#include <string>

namespace quillo::instance {

/// How handing a request over ended.
enum class HandOverEnd {
    Answered,    ///< the running Quillo answered: its reply is there
    NoneRunning, ///< nobody listens (no socket, a stale one, or a Quillo that is ending)
    NoAnswer,    ///< somebody listens but gave no reply in time
};

struct HandOver {
    HandOverEnd end = HandOverEnd::NoneRunning;
    Reply reply;
};

/// Sends `request` to the Quillo listening on `socketPath` and waits up to `timeoutMs` for its
/// reply. Needs no event loop, and no Qt where the socket is a Unix domain socket.
HandOver handOver(const std::string& socketPath, const Request& request,
                  int timeoutMs = kAnswerTimeoutMs);

/// Hands `request` over as a caller does: the running Quillo's reply, or one that says it gave
/// no answer in time (in the language of `texts`, status 1); nothing when none listens.
std::optional<Reply> handOverForReply(const std::string& socketPath, const Request& request,
                                      const Texts& texts);

/// Hands `request` over as a caller does: says on standard error what the running Quillo
/// answers, or that it gave no answer in time (in the language of `texts`), and gives the status
/// to end with; nothing when none listens.
std::optional<int> handOverAndSay(const std::string& socketPath, const Request& request,
                                  const Texts& texts);

} // namespace quillo::instance
