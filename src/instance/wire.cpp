// The bytes of a request and of its reply.
#include "instance/wire.h"

#include <algorithm>

namespace quillo::instance {

namespace {

constexpr std::string_view kRequestMagic = "QLRQ";
constexpr std::string_view kReplyMagic = "QLRP";
// Ten bytes: four of magic, two of version, four of body length. The field count is the first part
// of the body, not of the header.
constexpr std::size_t kRequestHeaderSize = kRequestMagic.size() + 2 + 4;

void appendNumber(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xff));
}

// Does not check bounds: the caller must know that four bytes are there from `at` on. The cast to
// unsigned char keeps a byte of 0x80 or more from spreading its sign over the higher bits; 00 00
// 01 02 gives 258.
std::uint32_t numberAt(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

/// The fields of a request's body; nothing when it is not exactly a count and that many fields.
std::optional<std::vector<std::string>> fieldsOf(std::string_view body) {
    if (body.size() < 4) return std::nullopt;
    const std::uint32_t count = numberAt(body, 0);
    std::size_t at = 4;
    std::vector<std::string> fields;
    for (std::uint32_t i = 0; i < count; ++i) {
        // `at` never passes the body's end, so this subtraction cannot wrap. Sizes are compared
        // with what remains, since adding an untrusted size to `at` could overflow where size_t
        // has 32 bits. A count too large for the body ends here at the first missing field.
        if (body.size() - at < 4) return std::nullopt;
        const std::uint32_t size = numberAt(body, at);
        at += 4;
        if (size > body.size() - at) return std::nullopt;
        fields.emplace_back(body.substr(at, size));
        at += size;
    }
    if (at != body.size()) return std::nullopt;
    return fields;
}

} // namespace

std::string encodeRequest(const Request& request) {
    std::string body;
    // One more than the arguments, for the caller's folder. Folder "/a" and argument "b" give a
    // count of 2 and a body of 4 + (4 + 2) + (4 + 1) = 15 bytes, 25 with the header.
    appendNumber(body, static_cast<std::uint32_t>(request.args.size() + 1));
    const auto appendField = [&body](const std::string& field) {
        appendNumber(body, static_cast<std::uint32_t>(field.size()));
        body += field;
    };
    appendField(request.callerFolder);
    for (const std::string& arg : request.args)
        appendField(arg);
    std::string out(kRequestMagic);
    out.push_back(static_cast<char>(kRequestVersion >> 8));
    out.push_back(static_cast<char>(kRequestVersion & 0xff));
    appendNumber(out, static_cast<std::uint32_t>(body.size()));
    return out + body;
}

RequestParse parseRequest(std::string_view bytes) {
    // Compares only as much of the magic as has arrived: "QL" waits for more, while "QX" is
    // refused at once.
    const std::size_t magicPart = std::min(bytes.size(), kRequestMagic.size());
    if (bytes.substr(0, magicPart) != kRequestMagic.substr(0, magicPart))
        return {std::nullopt, RequestFault::Malformed};
    if (bytes.size() < kRequestMagic.size() + 2) return {};
    const auto version = static_cast<std::uint16_t>((static_cast<unsigned char>(bytes[4]) << 8) |
                                                    static_cast<unsigned char>(bytes[5]));
    // Checked before the length is read, so six bytes are enough to refuse another version,
    // whatever its layout after them.
    if (version != kRequestVersion) return {std::nullopt, RequestFault::OtherVersion};
    if (bytes.size() < kRequestHeaderSize) return {};
    const std::uint32_t length = numberAt(bytes, kRequestMagic.size() + 2);
    // Judged by the announced length, before the body arrives, so the caller need not gather it
    // first. The largest body is 65536 - 10 = 65526 bytes.
    if (length > kMaxRequestBytes - kRequestHeaderSize)
        return {std::nullopt, RequestFault::TooLarge};
    const std::size_t total = kRequestHeaderSize + length;
    if (bytes.size() < total) return {};
    if (bytes.size() > total) return {std::nullopt, RequestFault::Malformed};
    auto fields = fieldsOf(bytes.substr(kRequestHeaderSize));
    // A count of 0 parses as an empty list, but front() and begin() + 1 below need the folder's
    // field.
    if (!fields || fields->empty()) return {std::nullopt, RequestFault::Malformed};
    Request request;
    request.callerFolder = std::move(fields->front());
    request.args.assign(std::make_move_iterator(fields->begin() + 1),
                        std::make_move_iterator(fields->end()));
    return {std::move(request), std::nullopt};
}

std::string faultText(const Texts& texts, RequestFault fault) {
    switch (fault) {
    case RequestFault::Malformed:
        break;
    case RequestFault::TooLarge: {
        std::string text = texts.get(Text::RequestTooLarge);
        if (const auto at = text.find("%1"); at != std::string::npos)
            text.replace(at, 2, std::to_string(kMaxRequestBytes / 1024));
        return text;
    }
    case RequestFault::OtherVersion:
        return texts.get(Text::RequestOtherVersion);
    }
    return texts.get(Text::RequestMalformed);
}

std::string encodeReply(const Reply& reply) {
    std::string out(kReplyMagic);
    // Only one byte is sent: without the clamp a status of 256 would arrive as 0.
    out.push_back(static_cast<char>(std::clamp(reply.status, 0, 255)));
    appendNumber(out, static_cast<std::uint32_t>(reply.message.size()));
    out += reply.message;
    return out;
}

std::optional<Reply> parseReply(std::string_view bytes) {
    constexpr std::size_t kHeader = kReplyMagic.size() + 1 + 4;
    if (bytes.size() < kHeader || bytes.substr(0, kReplyMagic.size()) != kReplyMagic)
        return std::nullopt;
    const std::uint32_t length = numberAt(bytes, kReplyMagic.size() + 1);
    // The header check above keeps the subtraction from wrapping. Bytes after the message are
    // ignored, whereas parseRequest refuses a surplus.
    if (length > bytes.size() - kHeader) return std::nullopt;
    return Reply{static_cast<unsigned char>(bytes[kReplyMagic.size()]),
                 std::string(bytes.substr(kHeader, length))};
}

} // namespace quillo::instance
