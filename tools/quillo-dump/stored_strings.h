// A record's strings written straight from their stored bytes into a dump's output, escaped as
// the dump's format wants them, with no decoded text in between. The strings are walked by the
// reader's own walk (guide/decode.h, guide/plain_run.h), so they give the characters, blank
// runs and style escapes the reader gives; each character goes out as the UTF-8 the format
// writes for it, made once for each byte of the guide's code page.
#pragma once

#include "guide/byte_source.h"
#include "guide/oem.h"
#include "guide/plain_run.h"
#include "quillo-dump/html_text.h"
#include "quillo-dump/output_buffer.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace quillo {

/// How a dump writes the characters of a guide's strings.
enum class Escaping {
    Json, ///< as JSON string content: writeJsonEscaped()
    Html, ///< as HTML text: htmlEscaped(), the style escapes of lists and texts as spans
    Text, ///< as plain UTF-8: a text's CR LF line ends as LF (appendTextLines())
};

/// Writes the strings of records straight from their stored bytes, escaped for one format, as
/// the entries NgEntry decodes from them would be written.
class StoredStrings final {
public:
    /// Writes the strings of a guide read through `table` as `escaping` says, on the path the
    /// reader takes now (plainRunPath()).
    StoredStrings(const CodePageTable& table, Escaping escaping);

    /// True when every character of `table` is one UTF-16 unit of its own (none is half of a
    /// pair), as in every code page the reader knows: the tables whose strings this writes as
    /// the decoded text would be written.
    static bool writesTable(const CodePageTable& table);

    /// Writes the string at `q` of `stored` (a record's body or see-also block) at the end of
    /// `out`; returns where the string after it starts (q + 1, nothing written, when q lies at or
    /// beyond the end), as NgEntry reads a list item or a see-also text.
    std::size_t writeString(OutputBuffer& out, Bytes stored, std::size_t q) const;
    /// As writeString(), each run of style escapes that NgEntry::itemStyles() gives written as a
    /// span of `classes` (Escaping::Html).
    std::size_t writeStyledString(OutputBuffer& out, Bytes stored, std::size_t q,
                                  StyleClasses& classes) const;
    /// Writes the lines of a text, up to `count` strings from the start of `stored`, each
    /// followed by its line end, as NgEntry::text() holds them.
    void writeLines(OutputBuffer& out, Bytes stored, std::size_t count) const;
    /// As writeLines(), the runs of NgEntry::textStyles() written as spans of `classes`.
    void writeStyledLines(OutputBuffer& out, Bytes stored, std::size_t count,
                          StyleClasses& classes) const;

private:
    // What the character of a byte of the code page looks like in the output: eight bytes,
    // copied whole.
    struct Encoded {
        char bytes[6];
        std::uint8_t size;
        std::uint8_t lineControl; // kCarriageReturn or kLineFeed for CR and LF, otherwise 0
    };
    static constexpr std::uint8_t kCarriageReturn = 1;
    static constexpr std::uint8_t kLineFeed = 2;

    // What a walk writes besides the characters: after each string, and around styled runs.
    struct Ends {
        char lineEnd[4]; // written after each string, lineEndSize bytes of it
        std::size_t lineEndSize;
        bool pairsCrLf;        // a CR and the LF after it are written as the LF alone
        StyleClasses* classes; // spans of these classes, or none
    };
    template <Escaping kEscaping> struct Sink;
    template <Escaping kEscaping>
    std::size_t walk(OutputBuffer& out, Bytes stored, std::size_t q, std::size_t count,
                     const Ends& ends) const;
    // walk() of this object's escaping.
    std::size_t walkStrings(OutputBuffer& out, Bytes stored, std::size_t q, std::size_t count,
                            const Ends& ends) const;
    Ends stringEnds(StyleClasses* classes) const;
    Ends lineEnds(StyleClasses* classes) const;

    Escaping m_escaping;
    bool m_wide;                        // walked by walkStringsWide(), plain ASCII in blocks
    std::array<Encoded, 256> m_encoded; // by unscrambled byte
    std::array<bool, 256> m_copied;     // the byte is written as itself
};

} // namespace quillo
