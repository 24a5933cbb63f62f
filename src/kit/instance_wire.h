// The bytes of a request to the running Quillo and of its reply, in plain C++ so that the
// small program that hands a command line over needs no Qt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillo::kit {

/// The largest request a running Quillo reads, its header included.
inline constexpr std::size_t kMaxRequestBytes = 64 * 1024;
/// The version of the request's layout; a request of another version is refused.
inline constexpr std::uint16_t kRequestVersion = 1;
/// How long a caller waits for the running Quillo's answer.
inline constexpr int kAnswerTimeoutMs = 5000;

/// The request as it is sent: the magic "QLRQ", the version (16 bits), the length of what
/// follows (32 bits), then the number of fields and each field as its length (32 bits) and its
/// bytes. Numbers are big-endian. The fields are the caller's folder, then the arguments.
std::string encodeRequestFields(const std::vector<std::string>& fields);

/// The reply as it is sent: the magic "QLRP", the status (one byte, 0 to 255), the message's
/// length (32 bits) and its UTF-8 bytes.
std::string encodeReplyFields(int status, std::string_view message);

/// A reply read back.
struct ReplyFields {
    int status = 1;
    std::string message;
};

/// The reply in `bytes`; nothing while it is incomplete or when it is not a reply.
std::optional<ReplyFields> decodeReplyFields(std::string_view bytes);

} // namespace quillo::kit
