// A minimal streaming JSON writer: keys come out in the order they are written.
#pragma once

#include "quillo-dump/output_buffer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quillo {

/// Writes `text` (UTF-16) as the UTF-8 of a JSON string's content, escaped, without its quotes,
/// at `o`, which must have room for six bytes a unit and sixteen more; returns the end of what
/// was written.
char* writeJsonEscaped(std::u16string_view text, char* o);

/// Writes the bytes `utf8` as a JSON string's content, escaped, without its quotes, at `o`, which
/// must have room for six bytes a byte; returns the end of what was written. Bytes that are not
/// UTF-8 are written as they are.
char* writeJsonEscaped(std::string_view utf8, char* o);

/// How a JSON document is laid out: indented, a line for each value, or all on one line (as
/// JSON Lines has it).
enum class JsonLayout { Indented, OneLine };

/// Writes to its stream a block at a time, and what is left when it is destroyed.
class JsonWriter final {
public:
    explicit JsonWriter(std::ostream& out, JsonLayout layout = JsonLayout::Indented)
        : m_out(out), m_oneLine(layout == JsonLayout::OneLine) {}

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    /// The key `name`, a string literal of the dump's own, written as it is: it needs no escape.
    template <std::size_t N> void key(const char (&name)[N]) {
        separate();
        char* o = m_out.room(N + 3);
        *o = '"';
        std::memcpy(o + 1, name, N - 1);
        std::memcpy(o + N, "\": ", 3);
        m_out.keepTo(o + N + 3);
        m_afterKey = true;
    }
    void value(std::string_view utf8);
    /// The string `text` (UTF-16), written as UTF-8.
    void value(std::u16string_view text);
    void value(std::int64_t n);
    /// true or false.
    void logical(bool b);
    /// A string whose content `write(buffer)` writes, already escaped, at the end of the
    /// writer's OutputBuffer: the quotes around it are the writer's.
    template <class Write> void stringWrittenBy(Write write) {
        separate();
        m_out += '"';
        write(m_out);
        m_out += '"';
    }

private:
    void open(char c);
    void close(char c);
    void separate();
    // The most bytes writeIndent() writes or copies.
    std::size_t indentRoom() const;
    // Writes a line end and the blanks of the depth at `o`; returns the end of them.
    char* writeIndent(char* o) const;
    void string(std::string_view s);
    void string(std::u16string_view s);

    static constexpr std::size_t kLineCopied = 32; // what writeIndent() copies of its line

    OutputBuffer m_out;
    std::vector<char> m_first; // per open container: nothing written in it yet (bytes, not bits)
    bool m_afterKey = false;
    bool m_oneLine = false;
};

} // namespace quillo
