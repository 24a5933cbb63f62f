// A guide as plain text: the title and credits, then every entry after a separator line.
#include "quillo-dump/guide_dump.h"
#include "quillo-dump/output_buffer.h"

#include "guide/oem.h"

#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillo {

namespace {

// Writes `text` as UTF-8 at `o` with each CR of a CR LF dropped, in one pass: ASCII without a
// CR is narrowed eight units at a time, runs beyond ASCII go to UTF-8 whole. Three bytes at most
// for each unit, and room for eight more; returns the end of what was written.
char* writeLinesUtf8(std::u16string_view text, char* o) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
#if defined(__SSE2__)
        while (n - i >= 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
            const __m128i looked =
                _mm_or_si128(_mm_cmpgt_epi16(v, _mm_set1_epi16(0x7F)),
                             _mm_or_si128(_mm_cmplt_epi16(v, _mm_setzero_si128()),
                                          _mm_cmpeq_epi16(v, _mm_set1_epi16('\r'))));
            const auto mask = static_cast<unsigned>(_mm_movemask_epi8(looked));
            // All eight are stored; only those before the first to look at are kept.
            _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(v, v));
            const std::size_t plain = mask ? static_cast<std::size_t>(__builtin_ctz(mask)) / 2 : 8;
            o += plain;
            i += plain;
            if (plain < 8) break;
        }
        if (i == n) break;
#endif
        const char16_t c = text[i];
        if (c >= 0x80) {
            std::size_t end = i + 1;
            while (end < n && text[end] >= 0x80)
                ++end;
            o = writeUtf8(text.substr(i, end - i), o);
            i = end;
            continue;
        }
        if (c != u'\r' || i + 1 == n || text[i + 1] != u'\n') *o++ = static_cast<char>(c);
        ++i;
    }
    return o;
}

// Room kept between the pieces written: only growing it clears bytes.
WriteRoom& room() {
    static thread_local WriteRoom r;
    return r;
}

// Appends a long entry's text with its CR LF line ends as LF.
void appendLines(std::string& out, std::u16string_view text) {
    char* const start = room().atLeast(3 * text.size() + 8);
    out.append(start, writeLinesUtf8(text, start));
}

// Appends `text` and a line end.
void appendLine(std::string& out, std::u16string_view text) {
    char* const start = room().atLeast(3 * text.size() + 1);
    char* const end = writeUtf8(text, start);
    *end = '\n';
    out.append(start, end + 1);
}

} // namespace

void dumpGuideText(const NgFile& ng, std::ostream& stream) {
    OutputBuffer buffer(stream);
    std::string& out = buffer.text();
    out += "==== guide: ";
    appendUtf8(out, ng.title());
    out += " ====\n";
    for (const auto& credit : ng.credits())
        appendLine(out, credit);
    const ReachedOffsets reached = reachedOffsets(ng);
    for (const auto offset : reached.entries) {
        buffer.flushWhenFull();
        const NgEntry e = ng.entryAt(offset);
        out += "\n==== entry ";
        out += std::to_string(offset);
        out += e.isShort() ? " (list)" : " (text)";
        out += " ====\n";
        if (e.isShort()) {
            for (const auto& item : e.items())
                appendLine(out, item);
            continue;
        }
        appendLines(out, e.text());
        if (e.seeAlso().empty()) continue;
        out += "---- see also ----\n";
        for (const auto& see : e.seeAlso())
            appendLine(out, see);
    }
    if (!reached.unreadable.empty()) {
        out += "\n==== unreadable offsets ====\n";
        for (const auto o : reached.unreadable) {
            out += std::to_string(o);
            out += '\n';
        }
    }
}

} // namespace quillo
