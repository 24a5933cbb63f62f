// The bytes of a request and of its reply.
#include "kit/instance_wire.h"

#include <algorithm>

namespace quillo::kit {

namespace {

constexpr std::string_view kRequestMagic = "QLRQ";
constexpr std::string_view kReplyMagic = "QLRP";

void appendNumber(std::string& out, std::uint32_t value) {
    // Highest byte first, whatever the machine's own order: 258 goes out as 0, 0, 1, 2.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xff));
}

// The caller must have checked that four bytes are there from `at`. The cast keeps a byte of 0x80
// or more from being sign-extended over the higher ones.
std::uint32_t numberAt(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

} // namespace

std::string encodeRequestFields(const std::vector<std::string>& fields) {
    // Built first, since the header carries its length: the fields "/a" and "b" make 4 + 6 + 5 =
    // 15 bytes.
    std::string body;
    appendNumber(body, static_cast<std::uint32_t>(fields.size()));
    for (const std::string& field : fields) {
        appendNumber(body, static_cast<std::uint32_t>(field.size()));
        body += field;
    }
    std::string out(kRequestMagic);
    out.push_back(static_cast<char>(kRequestVersion >> 8));
    out.push_back(static_cast<char>(kRequestVersion & 0xff));
    appendNumber(out, static_cast<std::uint32_t>(body.size()));
    return out + body;
}

std::string encodeReplyFields(int status, std::string_view message) {
    std::string out(kReplyMagic);
    // Clamped, not cut to its low byte: 256 goes out as 255, not as 0.
    out.push_back(static_cast<char>(std::clamp(status, 0, 255)));
    appendNumber(out, static_cast<std::uint32_t>(message.size()));
    out += message;
    return out;
}

std::optional<ReplyFields> decodeReplyFields(std::string_view bytes) {
    constexpr std::size_t kHeader = kReplyMagic.size() + 1 + 4;
    if (bytes.size() < kHeader || bytes.substr(0, kReplyMagic.size()) != kReplyMagic)
        return std::nullopt;
    const std::uint32_t length = numberAt(bytes, kReplyMagic.size() + 1);
    // The subtraction cannot wrap, as the size was checked above. Bytes after the message are
    // ignored.
    if (length > bytes.size() - kHeader) return std::nullopt;
    return ReplyFields{static_cast<unsigned char>(bytes[kReplyMagic.size()]),
                       std::string(bytes.substr(kHeader, length))};
}

} // namespace quillo::kit
