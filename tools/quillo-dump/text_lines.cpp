#include "quillo-dump/text_lines.h"

#include "guide/oem.h"
#include "quillo-dump/plain_units.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillo {

namespace {

// Writes `text` as UTF-8 at `o` with each CR of a CR LF dropped, in one pass: ASCII without a
// CR is narrowed sixteen units at a time, runs beyond ASCII go to UTF-8 whole. Three bytes at most
// for each unit, and room for eight more; returns the end of what was written.
char* writeLinesUtf8(std::u16string_view text, char* o) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
#if defined(__SSE2__)
        // A unit beyond ASCII has a bit above the seventh: shifted down by seven it stays above
        // 0, also narrowed with signed saturation. A CR byte comes from a CR alone.
        copyPlainUnits(text.data(), n, i, o, [](__m128i low, __m128i high, __m128i bytes) {
            const __m128i wide = _mm_packs_epi16(_mm_srli_epi16(low, 7), _mm_srli_epi16(high, 7));
            return _mm_or_si128(_mm_cmpgt_epi8(wide, _mm_setzero_si128()),
                                _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')));
        });
        if (i == n) break;
#endif
        const char16_t c = text[i];
        if (c >= 0x80) {
            copyWideUnits(text.data(), n, i, o);
            continue;
        }
        if (c != u'\r' || i + 1 == n || text[i + 1] != u'\n') *o++ = static_cast<char>(c);
        ++i;
    }
    return o;
}

} // namespace

void appendTextLines(OutputBuffer& out, std::u16string_view text) {
    out.keepTo(writeLinesUtf8(text, out.room(3 * text.size() + 8)));
}

} // namespace quillo
