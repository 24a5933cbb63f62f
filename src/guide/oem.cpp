/*
 * Converts single-byte DOS text to UTF-16 through 256-entry tables, and UTF-16 to UTF-8. The
 * tables are built at compile time: 437 is written out in full, and the other code pages join its
 * lower half to an upper half of their own. One list pairs code page numbers with tables and
 * serves both the lookup by number and the span of supported numbers. On the UTF-8 side, toUtf8()
 * calls appendUtf8(), which makes the room that writeUtf8() then fills through a bare pointer.
 */
#include "guide/oem.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "guide/code_page_tables.h"

namespace quillo {

namespace {

// Code page 437 as the DOS screen showed it: the control codes are the picture characters.
constexpr CodePageTable kCp437 = {{
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
}};

// The lower half is 437's, the picture characters included; the upper half the code page's own.
constexpr CodePageTable withUpperHalf(const oem_detail::UpperHalf& upper) {
    CodePageTable t{};
    for (std::size_t i = 0; i < 128; ++i)
        t[i] = kCp437[i];
    for (std::size_t i = 0; i < 128; ++i)
        t[128 + i] = upper[i];
    return t;
}

constexpr CodePageTable kCp850 = withUpperHalf(oem_detail::kUpper850);
constexpr CodePageTable kCp852 = withUpperHalf(oem_detail::kUpper852);
constexpr CodePageTable kCp857 = withUpperHalf(oem_detail::kUpper857);
constexpr CodePageTable kCp860 = withUpperHalf(oem_detail::kUpper860);
constexpr CodePageTable kCp863 = withUpperHalf(oem_detail::kUpper863);
constexpr CodePageTable kCp865 = withUpperHalf(oem_detail::kUpper865);
constexpr CodePageTable kCp866 = withUpperHalf(oem_detail::kUpper866);

// Points at a table with static storage, so a pointer handed out by codePageTable() stays valid
// for the whole run.
struct KnownCodePage {
    int number;
    const CodePageTable* table;
};

// The order here is the order supportedCodePages() gives, and the first entry must be the default
// code page.
constexpr KnownCodePage kKnownCodePages[] = {
    {437, &kCp437}, {850, &kCp850}, {852, &kCp852}, {857, &kCp857},
    {860, &kCp860}, {863, &kCp863}, {865, &kCp865}, {866, &kCp866},
};

// Derives the numbers from the list itself, so that a code page added there is both found and
// offered without a second edit.
constexpr auto makeNumbers() {
    std::array<int, std::size(kKnownCodePages)> numbers{};
    for (std::size_t i = 0; i < numbers.size(); ++i)
        numbers[i] = kKnownCodePages[i].number;
    return numbers;
}

constexpr auto kSupportedNumbers = makeNumbers();
// Stops the build if a reordering of the list moves the default away from the front.
static_assert(kSupportedNumbers[0] == kDefaultCodePage);

constexpr CodePageTable makeLatin1() {
    CodePageTable t{};
    for (unsigned i = 0; i < 256; ++i)
        t[i] = static_cast<char16_t>(i);
    return t;
}

constexpr CodePageTable kLatin1 = makeLatin1();

} // namespace

const CodePageTable& cp437() {
    return kCp437;
}

const CodePageTable& latin1() {
    return kLatin1;
}

const CodePageTable* codePageTable(int codePage) {
    for (const KnownCodePage& known : kKnownCodePages)
        if (known.number == codePage) return known.table;
    return nullptr;
}

std::span<const int> supportedCodePages() {
    return kSupportedNumbers;
}

std::u16string oemToUnicode(std::string_view oem, const CodePageTable& table) {
    std::u16string out(oem.size(), u' ');
    // The cast matters where char is signed: byte 0x82 would otherwise be a negative value and
    // index far outside the table. With it, index 130 of the 437 table gives U+00E9.
    for (std::size_t i = 0; i < oem.size(); ++i)
        out[i] = table[static_cast<unsigned char>(oem[i])];
    return out;
}

std::string toUtf8(std::u16string_view text) {
    std::string out;
    appendUtf8(out, text);
    return out;
}

void appendUtf8(std::string& out, std::u16string_view text) {
    // Three bytes at most for each unit (a surrogate pair gives four for two): written through a
    // pointer into room made once, then cut to what was written.
    const std::size_t used = out.size();
    out.resize(used + 3 * text.size());
    char* const end = writeUtf8(text, out.data() + used);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

// Works without bounds checks on the output, relying on the caller's room of three bytes a unit.
// The lambda holds the pointer by reference, so each put() advances the same position that the
// block path moves by eight and that is returned at the end.
char* writeUtf8(std::u16string_view text, char* o) {
    const auto put = [&o](char32_t byte) { *o++ = static_cast<char>(byte); };
    for (std::size_t i = 0; i < text.size(); ++i) {
#if defined(__SSE2__)
        // Eight units of ASCII at a time, narrowed whole.
        while (text.size() - i >= 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
            const __m128i high = _mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xFF80)));
            // A unit is ASCII when no bit from 0x80 up is set. The mask has one bit per byte, so
            // 0xFFFF means all eight units passed; otherwise the scalar code takes the next unit.
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF) break;
            // Stores just the low eight bytes of the packed result, which stays well inside the 24
            // reserved for these units.
            _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(v, v));
            o += 8;
            i += 8;
        }
        // The blocks may have used up the text, and reading text[i] below would then go past its
        // end.
        if (i == text.size()) break;
#endif
        char32_t c = text[i];
        if (c < 0x80) {
            put(c);
            continue;
        }
        // A high surrogate counts as half of a pair only when a low one follows; the length test
        // comes first so that a high surrogate in last place reads nothing beyond the text.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Takes the second unit too, by advancing i. For D83D DE00 this is 0x10000 + 0xF400 +
            // 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        // The lead byte carries the top bits and each later byte six more: U+00E9 becomes C3 A9,
        // and U+263A becomes E2 98 BA.
        if (c < 0x800) {
            put(0xC0 | (c >> 6));
            put(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            put(0xE0 | (c >> 12));
            put(0x80 | ((c >> 6) & 0x3F));
            put(0x80 | (c & 0x3F));
        } else {
            // Reached only from a surrogate pair, so these four bytes come out of the six reserved
            // for its two units.
            put(0xF0 | (c >> 18));
            put(0x80 | ((c >> 12) & 0x3F));
            put(0x80 | ((c >> 6) & 0x3F));
            put(0x80 | (c & 0x3F));
        }
    }
    return o;
}

} // namespace quillo
