#include "quillo-dump/text_lines.h"

#include "guide/oem.h"
#include "quillo-dump/output_buffer.h"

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

} // namespace

void appendTextLines(std::string& out, std::u16string_view text) {
    static thread_local WriteRoom room;
    char* const start = room.atLeast(3 * text.size() + 8);
    appendBytes(out, start, writeLinesUtf8(text, start));
}

} // namespace quillo
