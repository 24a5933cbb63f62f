/*
 * Checks a file's first four bytes, scans for the system header and cuts the title out of it. Both
 * factories pass a byte source to read(), which leaves its outcome in the error and title fields.
 */
#include "guide/hlp_file.h"

#include <algorithm>
#include <array>
#include <vector>

namespace quillo {

namespace {

constexpr std::array<std::uint8_t, 4> kHelpSignature = {0x3F, 0x5F, 0x03, 0x00};
constexpr std::array<std::uint8_t, 4> kSystemSignature = {0x6C, 0x03, 0x15, 0x00};
constexpr std::size_t kWindow = 4096;
constexpr std::size_t kTitleOffset = 16;
constexpr std::size_t kTitleSize = 50;

std::optional<std::size_t> find(std::span<const std::uint8_t> hay) {
    const auto it =
        std::search(hay.begin(), hay.end(), kSystemSignature.begin(), kSystemSignature.end());
    if (it == hay.end()) return std::nullopt;
    return static_cast<std::size_t>(it - hay.begin());
}

} // namespace

std::optional<std::uint64_t> findSystemHeader(const ByteSource& file) {
    // `joined` holds the previous window's last bytes followed by the current window. The
    // window is searched first; only when it holds no signature is the seam looked at, which
    // finds a signature that begins in the previous window and ends in this one.
    constexpr std::size_t carry = kSystemSignature.size() - 1;
    std::vector<std::uint8_t> joined(carry + kWindow);
    std::size_t kept = 0; // bytes of the previous window at the front of `joined`
    std::uint64_t p = 0;
    static_assert(kSystemHeaderReach % kWindow == 0, "the reach is a whole number of windows");
    while (p < kSystemHeaderReach) {
        const std::size_t r = file.readAt(p, std::span(joined).subspan(kept, kWindow));
        if (const auto at = find(std::span(joined).subspan(kept, r))) return p + *at;
        // The kept bytes lie before `p`, hence the subtraction: a signature at 4094 is found at
        // index 1 of the second round, and 4096 - 3 + 1 = 4094.
        if (const auto at = find(std::span(joined).first(kept + r))) return p - kept + *at;
        // A short window is the last one. Going on only after a full one also means the copy below
        // has its three bytes to take.
        if (r < kWindow) return std::nullopt;
        p += r;
        std::copy(joined.begin() + static_cast<std::ptrdiff_t>(kept + r - carry),
                  joined.begin() + static_cast<std::ptrdiff_t>(kept + r), joined.begin());
        kept = carry;
    }
    return std::nullopt;
}

HlpFile HlpFile::probe(std::string path) {
    HlpFile h;
    h.m_path = std::move(path);
    // Owns the source, so the file is closed when this function returns.
    OpenedSource opened = openFileSource(h.m_path);
    if (const auto* error = std::get_if<OpenError>(&opened))
        h.m_error = *error;
    else
        h.read(*std::get<std::unique_ptr<ByteSource>>(opened));
    return h;
}

HlpFile HlpFile::fromBytes(std::vector<std::uint8_t> bytes) {
    HlpFile h;
    h.read(*memorySource(std::move(bytes)));
    return h;
}

// Sets an error for a short file or a wrong signature. A help file without a system header gets
// neither error nor title.
void HlpFile::read(const ByteSource& source) {
    std::array<std::uint8_t, 4> magic{};
    if (source.readAt(0, magic) != magic.size()) {
        m_error = OpenError::TooShort;
        return;
    }
    if (magic != kHelpSignature) {
        m_error = OpenError::NotAGuide;
        return;
    }
    const auto at = findSystemHeader(source);
    if (!at) return;
    std::array<std::uint8_t, kTitleSize> buffer;
    // Blanks, not zeros: bytes that a short read leaves unwritten must not pass for the
    // terminator.
    buffer.fill(' ');
    source.readAt(*at + kTitleOffset, buffer);
    const auto nul = std::find(buffer.begin(), buffer.end(), 0);
    // Without a terminator in the 50 bytes the title is empty, yet present, unlike when no header
    // was found.
    if (nul == buffer.end()) {
        m_title = std::string();
        return;
    }
    std::string title(buffer.begin(), nul);
    const auto first = title.find_first_not_of(' ');
    // A title of blanks only has no first character to cut from. Otherwise "  Help " gives first 2
    // and last 5, so 4 characters are kept.
    title = first == std::string::npos
                ? std::string()
                : title.substr(first, title.find_last_not_of(' ') - first + 1);
    m_title = std::move(title);
}

} // namespace quillo
