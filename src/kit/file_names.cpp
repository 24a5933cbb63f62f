/*
 * Converts file names between raw bytes and QString without losing bytes that are not UTF-8.
 * Reading decodes each valid sequence and maps any other byte to a lone low surrogate. Writing
 * turns those surrogates back into bytes and encodes the rest as UTF-8. Both directions share one
 * escape base, so they must change together.
 */
#include "kit/file_names.h"

#include <cstdint>

namespace quillo::kit {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

// The length of the valid UTF-8 sequence at `i` and its code point; 0 when there is none.
std::size_t validSequence(const std::string& s, std::size_t i, char32_t& cp) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t b0 = byte(i);
    std::size_t n = 0;
    char32_t min = 0;
    // C0 and C1 could only start overlong forms, so they are left out here.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2, cp = b0 & 0x1Fu, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3, cp = b0 & 0x0Fu, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4, cp = b0 & 0x07u, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the name is invalid, and this keeps the loop below inside
    // the string.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const std::uint8_t b = byte(i + k);
        if ((b & 0xC0u) != 0x80u) return 0;
        // For C3 A9, 0x03 shifted by six plus 0x29 gives U+00E9.
        cp = (cp << 6) | (b & 0x3Fu);
    }
    // Overlong forms, surrogates and code points beyond Unicode are not valid UTF-8.
    if (cp < min || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
    return n;
}

} // namespace

QString fileNameText(const std::string& bytes) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        if (b < 0x80) {
            out.append(QChar(static_cast<char16_t>(b)));
            ++i;
            continue;
        }
        char32_t cp = 0;
        if (const std::size_t n = validSequence(bytes, i, cp)) {
            const char32_t one[] = {cp};
            out.append(QString::fromUcs4(one, 1));
            i += n;
        } else {
            // Just one byte is escaped before decoding resumes: E2 82 41 becomes U+DCE2, U+DC82
            // and "A".
            out.append(QChar(static_cast<char16_t>(kEscapeBase + b)));
            ++i;
        }
    }
    return out;
}

std::string fileNameBytes(const QString& name) {
    std::string out;
    out.reserve(static_cast<std::size_t>(name.size()));
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t u = name[i].unicode();
        if (u >= kEscapeBase + 0x80 && u <= kEscapeBase + 0xFF) {
            out.push_back(static_cast<char>(u - kEscapeBase));
            continue;
        }
        char32_t cp = u;
        // Taking both halves together keeps a pair's low half from being mistaken for an escaped
        // byte on the next turn.
        if (QChar::isHighSurrogate(u) && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(u, name[i + 1].unicode());
            ++i;
        }
        const QString one = QString::fromUcs4(&cp, 1);
        out += one.toStdString();
    }
    return out;
}

} // namespace quillo::kit
