// The bytes of a request to the running Quillo and of its reply, in plain C++ so that the
// small program that hands a command line over needs no Qt.
#pragma once

#include "base/texts.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillo::instance {

/// The largest request a running Quillo reads, its header included.
inline constexpr std::size_t kMaxRequestBytes = 64 * 1024;
/// The version of the request's layout; a request of another version is refused.
inline constexpr std::uint16_t kRequestVersion = 1;
/// How long a caller waits for the running Quillo's answer.
inline constexpr int kAnswerTimeoutMs = 5000;

/// What a Quillo asks the running one: its arguments and the folder it was started in, each as
/// the bytes it was given.
struct Request {
    std::vector<std::string> args;
    std::string callerFolder;
};

/// The answer to a request: the status the caller ends with and a message for its standard
/// error (empty: nothing to say).
struct Reply {
    int status = 0;
    std::string message;
};

/// The request as it is sent: the magic "QLRQ", the version (16 bits), the length of what
/// follows (32 bits), then the number of fields and each field as its length (32 bits) and its
/// bytes. Numbers are big-endian. The fields are the caller's folder, then the arguments.
std::string encodeRequest(const Request& request);

/// Why a request is refused.
enum class RequestFault { Malformed, TooLarge, OtherVersion };

/// What the bytes received so far make of a request.
struct RequestParse {
    /// The whole request, once it is there and well formed.
    std::optional<Request> request;
    /// Why it is refused; neither this nor `request`: more bytes are needed.
    std::optional<RequestFault> fault;
};

/// Reads the request in `bytes`, which may still be incomplete.
RequestParse parseRequest(std::string_view bytes);

/// Why `fault` refuses a request, in the language of `texts`.
std::string faultText(const Texts& texts, RequestFault fault);

/// The reply as it is sent: the magic "QLRP", the status (one byte, 0 to 255), the message's
/// length (32 bits) and its UTF-8 bytes.
std::string encodeReply(const Reply& reply);

/// The reply in `bytes`; nothing while it is incomplete or when it is not a reply.
std::optional<Reply> parseReply(std::string_view bytes);

} // namespace quillo::instance
