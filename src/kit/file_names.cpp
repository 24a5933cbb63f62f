#include "kit/file_names.h"

#include "guide/oem.h"
#include "guide/utf8.h"

#include <cstdint>
#include <string_view>

namespace quillo::kit {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

} // namespace

QString fileNameText(const std::string& bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    const std::string_view all = bytes;
    for (std::size_t i = 0; i < all.size();) {
        if (const Utf8Sequence seq = utf8SequenceAt(all.substr(i)); seq.length > 0) {
            appendUtf16(out, seq.codePoint);
            i += seq.length;
        } else {
            out += static_cast<char16_t>(kEscapeBase + static_cast<std::uint8_t>(all[i]));
            ++i;
        }
    }
    // Not fromStdU16String(), which takes a U+FEFF at the start for a byte order mark.
    return QString(reinterpret_cast<const QChar*>(out.data()), static_cast<qsizetype>(out.size()));
}

std::string fileNameBytes(const QString& name) {
    // Each escape gives its byte back; the runs between them go to UTF-8 whole (U+FEFF is kept,
    // as every code point is).
    const std::u16string_view units(reinterpret_cast<const char16_t*>(name.utf16()),
                                    static_cast<std::size_t>(name.size()));
    std::string out;
    out.reserve(units.size());
    std::size_t run = 0;
    for (std::size_t i = 0; i <= units.size(); ++i) {
        // The low half of a surrogate pair is part of its character, never an escape.
        if (i + 1 < units.size() && units[i] >= 0xD800 && units[i] <= 0xDBFF &&
            units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            ++i;
            continue;
        }
        const bool escape =
            i < units.size() && units[i] >= kEscapeBase + 0x80 && units[i] <= kEscapeBase + 0xFF;
        if (!escape && i < units.size()) continue;
        appendUtf8(out, units.substr(run, i - run));
        if (escape) out.push_back(static_cast<char>(units[i] - kEscapeBase));
        run = i + 1;
    }
    return out;
}

} // namespace quillo::kit
